#pragma once

#include "mapping/midi/MidiEvent.h"

namespace midi
{

/** Receives the events of one MIDI input, on the thread that input delivers them on. */
class MidiInCallback
{
public:
    virtual ~MidiInCallback() = default;

    virtual void handleIncomingEvent (const juce::String& source, const MidiEvent& event) = 0;
    /** The bytes of a SysEx message received so far, before its end arrived; ignored unless wanted. */
    virtual void handlePartialSysex (const juce::String& /*source*/, const std::uint8_t* /*bytes*/, int /*count*/, double /*timeStamp*/) {}
    /** Whether system messages (status above 239) are kept away from this callback. */
    virtual bool ignoresSystemMessages() const { return true; }
};

} // namespace midi
