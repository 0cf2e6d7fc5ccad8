#pragma once

#include "mapping/midi/VirtualMidiOut.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>

namespace marlowfen_engine
{

/** The plug-in edition's MIDI bridge: the MIDI the host passes with each audio block reaches the
    program's input named "VST MIDI", and what the program sends to its output of that name goes
    back to the host with the next block. The audio thread never waits for the senders: when a
    sender holds the outgoing buffer, its messages go with a later block. While it exists it is a
    virtual output of that name, so a controller mapping's feedback reaches the host. Made and
    destroyed on the message thread. */
class VstMidi : public midi::VirtualMidiOut
{
public:
    /** The program's MIDI input named "VST MIDI" (its callback), or null when it has none. */
    using InputFinder = std::function<juce::MidiInputCallback*()>;

    explicit VstMidi (InputFinder findInput);
    ~VstMidi() override;

    juce::String getName() const override { return "VST MIDI"; }
    /** Any thread: the buffer's messages go to the host with a coming block. */
    void send (const juce::MidiBuffer& buffer) override;

    /** Looks the input up again, replacing the one held. Message thread, while no block runs. */
    void openInput();
    /** Forgets the input: the host's MIDI is dropped from then on. Message thread, while no block runs. */
    void close();

    /** Audio thread: hands the host's events to the input (source null), then replaces them with the
        messages sent since the previous block, once each. Neither allocates nor waits. */
    void processBlock (juce::MidiBuffer& hostBuffer);

    /** Any thread: the message goes to the host with a coming block, at its first sample. */
    void sendMessage (const juce::MidiMessage& message);

private:
    InputFinder findInput;
    std::atomic<juce::MidiInputCallback*> input { nullptr };
    juce::SpinLock outgoingLock;
    /** Senders fill the back buffer; the audio thread swaps it for the (empty) front one. */
    juce::MidiBuffer outgoingFront, outgoingBack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VstMidi)
};

} // namespace marlowfen_engine
