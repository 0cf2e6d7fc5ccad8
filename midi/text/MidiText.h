#pragma once

#include "midi/text/MidiTextKind.h"

#include <mutex>

namespace midi
{

/** The text of one output mapping shown on the character displays it is bound to; a text longer
    than a field scrolls through it one character every 250 ms. Updates come from the state-delivery
    thread, scroll ticks from the message thread: both under the text's lock. */
class MidiText : private juce::Timer
{
public:
    explicit MidiText (MidiBufferPin* output);
    ~MidiText() override;

    /** The "miditext" children: a kind and a channel each. Displays of other kinds, or of channels
        outside 1..16, are left out. Always true. */
    bool readXml (const juce::XmlElement& element);
    /** One "miditext" child per display. */
    void writeXml (juce::XmlElement& element) const;

    /** Shows the text on every display; the same text again sends nothing. */
    void setText (const juce::String& newText);
    /** Stops scrolling; the text stays. */
    void stopScrolling();
    /** Spaces on every display, display by display. */
    std::vector<MidiEvent> getClearEvents() const;

private:
    struct Display
    {
        const MidiTextKind* kind;
        int channel;
    };

    struct Scroll
    {
        size_t display;
        int offset;
    };

    mutable std::recursive_mutex lock;
    MidiSequence sequence;
    juce::String text;
    std::vector<Display> displays;
    std::vector<Scroll> scrolls;

    void timerCallback() override;
};

} // namespace midi
