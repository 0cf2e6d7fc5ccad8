#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vice
{

/** A thin line that fades out radially from its colour at the centre: the calendar's separators. */
class StaticGradientComponent : public juce::Component
{
public:
    StaticGradientComponent() = default;

    /** Switching on builds the gradient for the current size and repaints. */
    void setGradientEnabled (bool enabled);

    void setColour (juce::Colour newColour) { colour = newColour; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Colour colour { juce::Colours::black };
    std::unique_ptr<juce::ColourGradient> gradient;
    bool enabled = false;

    JUCE_LEAK_DETECTOR (StaticGradientComponent)
};

} // namespace vice
