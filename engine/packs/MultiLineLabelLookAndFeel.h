#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** Draws a label's text wrapped over as many lines as its width needs (store rows' descriptions). */
class MultiLineLabelLookAndFeel : public juce::LookAndFeel_V3
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

} // namespace marlowfen_engine
