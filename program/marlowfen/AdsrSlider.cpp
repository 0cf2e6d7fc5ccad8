/*
 * Makes a slider its own look and feel, whose drawing method is empty, and limits the mouse to a
 * band around the current value.
 */
#include "program/marlowfen/AdsrSlider.h"

namespace marlowfen_program
{

namespace adsr_slider
{
constexpr int sustainIndex = 3;
}

AdsrSlider::AdsrSlider (int sliderIndex, double initialValue, std::function<void (int)> onPress)
    : juce::Slider (sliderIndex == adsr_slider::sustainIndex ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal,
                    juce::Slider::NoTextBox),
      index (sliderIndex),
      pressed (std::move (onPress))
{
    setLookAndFeel (this);
    setRange (0.0, 1.0);
    setValue (initialValue, juce::dontSendNotification);
    setMouseCursor (index == adsr_slider::sustainIndex ? juce::MouseCursor::UpDownResizeCursor
                                                       : juce::MouseCursor::LeftRightResizeCursor);
}

AdsrSlider::~AdsrSlider()
{
    // The look-and-feel base is destroyed before the slider base, so the slider must let go of it
    // here.
    setLookAndFeel (nullptr);
}

bool AdsrSlider::hitTest (int x, int y)
{
    // The value 1 is at the top: at height 100 and value 0.75 the thumb is at y 25, and a half
    // size of 20 accepts 5 to 45.
    if (getSliderStyle() == juce::Slider::LinearVertical)
        return std::abs (y - getHeight() * (1.0 - getValue())) <= thumbHalfSize;
    return std::abs (x - getWidth() * getValue()) <= thumbHalfSize;
}

void AdsrSlider::mouseDown (const juce::MouseEvent& event)
{
    // The callback must not delete this slider, which is still used below.
    if (pressed)
        pressed (index);
    juce::Slider::mouseDown (event);
}

} // namespace marlowfen_program
