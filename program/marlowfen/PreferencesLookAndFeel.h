#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_program
{

/** The Preferences window's look: light and dark greys on the toolkit's third look. Its text
    buttons are see-through, and the toolkit draws a toggle's box in the text buttons' colour: the
    box is drawn here in the window's grey instead, so that a switch that is off still shows where
    it is and that it is off. Message thread. */
class PreferencesLookAndFeel : public juce::LookAndFeel_V3
{
public:
    static inline const juce::Colour background { 237, 237, 237 };
    static inline const juce::Colour grey { 81, 81, 81 };

    PreferencesLookAndFeel();

    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isHighlighted, bool isDown) override;
};

} // namespace marlowfen_program
