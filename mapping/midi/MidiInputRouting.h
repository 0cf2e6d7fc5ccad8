#pragma once

#include "mapping/midi/MidiInCallback.h"

namespace midi
{

/** What a device's event queue needs of the MIDI input manager: routing an input's events to a
    callback, and opening and closing the input. Message thread. */
class MidiInputRouting
{
public:
    virtual ~MidiInputRouting() = default;

    /** False when no input of that name is known; a callback is added to an input once. */
    virtual bool addCallback (const juce::String& deviceName, MidiInCallback* callback) = 0;
    virtual void removeCallback (const juce::String& deviceName, MidiInCallback* callback) = 0;
    /** Opens and starts the input, pairing 14-bit controllers or not; false when it cannot. */
    virtual bool startInput (const juce::String& deviceName, bool pairHiResControllers) = 0;
    virtual bool stopInput (const juce::String& deviceName) = 0;
};

} // namespace midi
