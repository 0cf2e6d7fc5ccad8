#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_program
{

/** The look of the program's native JUCE widgets (dialogs, preference pages, alert windows):
    JUCE's version 3 look with rounded buttons, its own tick boxes, the skin's colours and silent
    alerts. */
class ZvkLookAndFeel : public juce::LookAndFeel_V3
{
public:
    ZvkLookAndFeel() = default;

    void playAlertSound() override {}

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    /** The outline thickness and the insets of a button's background (left, top, right, bottom). */
    static float getOutlineThickness (const juce::Button& button, bool isMouseOverButton, bool isButtonDown);
    static juce::BorderSize<float> getBackgroundInsets (const juce::Button& button, float outlineThickness);

    /** Installs a new look as JUCE's default and registers the colour ids by name. */
    static std::unique_ptr<ZvkLookAndFeel> install();

    /** Puts JUCE's own default back, deletes the look and forgets the colour ids. */
    static void remove (std::unique_ptr<ZvkLookAndFeel>& lookAndFeel);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZvkLookAndFeel)
};

/** Registers the colour ids of JUCE, the value library and the toolkit by name, in this order. */
void registerColourIds();
void deleteColourIdRegistry();

} // namespace marlowfen_program
