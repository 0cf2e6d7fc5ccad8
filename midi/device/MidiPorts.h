#pragma once

#include "mapping/midi/MidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace midi
{

/** An opened input of a back end. It delivers complete messages to the callback it was opened with,
    on the back end's MIDI thread, while started; destroying it stops and closes the device and
    waits for a running delivery to end. */
class MidiInputPort
{
public:
    /** Receives the messages of a port; the source is always null (the port stands for itself). */
    using Callback = juce::MidiInputCallback;

    virtual ~MidiInputPort() = default;
    virtual void start() = 0;
    /** Returns once no delivery runs any more. */
    virtual void stop() = 0;
};

} // namespace midi
