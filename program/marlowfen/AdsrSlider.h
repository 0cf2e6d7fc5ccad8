#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marlowfen_program
{

/** One draggable point of the pad timeline's envelope: a slider that draws nothing (the timeline
    paints the points) and reacts to the mouse only inside its thumb. A press first tells its
    owner, which selects the property being edited, then drags as any slider. Message thread. */
class AdsrSlider final : public juce::Slider,
                         private juce::LookAndFeel_V3
{
public:
    /** index: 0 start, 1 attack, 2 decay, 3 sustain (vertical), 4 release, 5 end. */
    AdsrSlider (int index, double initialValue, std::function<void (int)> onPress);
    ~AdsrSlider() override;

    int getIndex() const noexcept { return index; }
    void setThumbHalfSize (int size) noexcept { thumbHalfSize = size; }
    int getThumbHalfSize() const noexcept { return thumbHalfSize; }

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    const int index;
    int thumbHalfSize = 20;
    std::function<void (int)> pressed;

    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) override {}
};

} // namespace marlowfen_program
