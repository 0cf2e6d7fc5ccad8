#pragma once

#include "midi/output/MidiSequence.h"

#include <vector>

namespace midi
{

/** One kind of character display field on a controller, and how a character at a position of it
    travels: two controller messages on the display's channel, the high nibble of the device's
    code for the character on one controller and the low nibble on another, both chosen by the
    position. Characters without a code of their own show as the kind's default code. The four
    kinds are process-wide constants. Any thread. */
class MidiTextKind
{
public:
    /** "DENONHC4500_1", "DENONHC4500_2", "DENONS3700_1", "DENONS3700_2"; null for another name. */
    static const MidiTextKind* find (const juce::String& name);

    const juce::String& getName() const noexcept { return name; }
    int getLength() const noexcept { return (int) highNibbleControllers.size(); }

    /** The device's code of a character. */
    int codeOf (juce::juce_wchar character) const noexcept;
    /** Appends the two messages of every position: the text's characters, then spaces. */
    void write (const juce::String& text, MidiSequence& sequence, int channel) const;
    /** The messages of spaces on every position. */
    void appendClearEvents (std::vector<MidiEvent>& events, int channel) const;

    MidiTextKind (juce::String name, std::vector<int> high, std::vector<int> low, int defaultCode, bool dollarHasOwnCode);

private:
    const juce::String name;
    const std::vector<int> highNibbleControllers, lowNibbleControllers;
    const int defaultCode;
    const bool dollarHasOwnCode;

    std::pair<MidiEvent, MidiEvent> messagesOf (juce::juce_wchar character, int position, int channel) const;
};

} // namespace midi
