#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** Draws the toggles of a check list: the text at the left and the tick box at the right, the tick
    box drawn by the look-and-feel of the list's owner so that it matches the rest of the page.
    The owner outlives this look-and-feel. Message thread. */
class CheckListLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit CheckListLookAndFeel (juce::Component& owner);

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool highlighted, bool down) override;

    /** The text height for a row of this height. */
    static float getFontHeight (int rowHeight);
    /** Where the tick box of a row of this size goes. */
    static juce::Rectangle<float> getTickBoxArea (int rowWidth, int rowHeight);

private:
    juce::Component& owner;
};

} // namespace settings
