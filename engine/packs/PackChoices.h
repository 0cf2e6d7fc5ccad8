#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** The choices that the pack dialogs offer for a pack's key, quantize and drum quantize, and the
    filter of their tempo editor. Item id 1 is "-" (no key, value 0); id n >= 2 stands for entry n - 2. */
struct PackChoices
{
    static const juce::StringArray& keyNames();
    /** The authors table's row of no author. */
    static constexpr juce::int64 noAuthor = 0;
    static constexpr int quantizeCount = 9, drumQuantizeCount = 4;

    static void fillKeyBox (juce::ComboBox& box);
    /** The quantize values, or the first four of them for drum quantize. */
    static void fillQuantizeBox (juce::ComboBox& box, bool drum);
    /** The value the box's selection stands for: 0 for "-" or none. */
    static double quantizeOf (const juce::ComboBox& box);
    /** Selects the entry of the value ("-" for 0 or a value not offered). */
    static void selectQuantize (juce::ComboBox& box, double value, juce::NotificationType notification = juce::sendNotificationAsync);
    /** Selects the key of that name, "-" for a name not offered. */
    static void selectKey (juce::ComboBox& box, const juce::String& name,
                           juce::NotificationType notification = juce::sendNotificationAsync);

    /** A tempo as the dialogs show it: "120" or "97.5". */
    static juce::String bpmText (double bpm);
    /** A tempo text as typed: commas become points, anything but digits and points goes. */
    static juce::String filterBpmText (const juce::String& text);

    /** The pack dialogs' texts, light on their dark background: a field's caption in grey, the
        pack's name in white (the look's labels are dark, for the light Preferences). */
    static void styleCaption (juce::Label& caption);
    static void styleName (juce::Label& name);

    /** The largest side of a pad grid in the product. */
    static int largestGridSide (bool videoProduct) { return videoProduct ? 8 : 10; }
};

} // namespace marlowfen_engine
