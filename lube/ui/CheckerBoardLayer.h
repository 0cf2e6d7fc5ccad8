#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** A background of squares in two colours. */
class CheckerBoardLayer : public juce::Component
{
public:
    CheckerBoardLayer (juce::Colour colour1, juce::Colour colour2, int checkSize)
        : checkSize (checkSize), colour1 (colour1), colour2 (colour2) {}

    void paint (juce::Graphics& g) override
    {
        g.fillCheckerBoard (getLocalBounds().toFloat(), (float) checkSize, (float) checkSize, colour1, colour2);
    }

private:
    int checkSize;
    juce::Colour colour1, colour2;
};

} // namespace lube
