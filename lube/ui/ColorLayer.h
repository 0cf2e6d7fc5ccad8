#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** A background of one colour. */
class ColorLayer : public juce::Component
{
public:
    explicit ColorLayer (juce::Colour colour) : colour (colour) {}

    void paint (juce::Graphics& g) override { g.fillAll (colour); }

private:
    juce::Colour colour;
};

} // namespace lube
