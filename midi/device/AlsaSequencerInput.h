#pragma once

#include "midi/device/MidiPorts.h"
#include "midi/device/SequencerEventReader.h"

struct _snd_seq;

namespace midi
{

/** One input of the ALSA sequencer, read by a thread of our own: a sequencer client with one port,
    subscribed to the device's port, whose events a SequencerEventReader turns into messages. JUCE's
    own reader puts SysEx together in a buffer that grows without end when a SysEx never ends; this
    one holds no more than the reader's bound. */
class AlsaSequencerInput : public MidiInputPort, private juce::Thread
{
public:
    /** Subscribes to the sequencer port of the identifier ("client-port") under a client of the name
        and a port named as the device; null when the sequencer or the port cannot be had. */
    static std::unique_ptr<AlsaSequencerInput> open (const juce::String& clientName, const juce::String& identifier,
                                                     const juce::String& deviceName, Callback& callback);
    ~AlsaSequencerInput() override;

    void start() override;
    void stop() override;

private:
    AlsaSequencerInput (_snd_seq* sequencer, Callback& callback);
    void run() override;
    void readPendingEvents();

    _snd_seq* sequencer;
    SequencerEventReader reader;
};

} // namespace midi
