#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace midi_test
{

/** Another program on the JACK server: a client with one MIDI output port ("out" unless named) that
    plays what the test queues, and one MIDI input port ("in") that records what it receives. */
class JackMidiPeer
{
public:
    JackMidiPeer (const juce::String& serverName, const juce::String& clientName, const juce::String& outputPort = "out",
                  const juce::String& inputPort = "in");
    ~JackMidiPeer();

    bool isOpen() const noexcept { return client != nullptr; }
    juce::String getOutputPortName() const;
    juce::String getInputPortName() const;

    /** Played at the start of the next cycle; raw bytes, so a test can send malformed ones too. */
    void sendBytes (std::vector<std::uint8_t> bytes);
    void send (const juce::MidiMessage& message) { sendBytes ({ message.getRawData(), message.getRawData() + message.getRawDataSize() }); }
    /** Whether queued messages wait for the next cycle. */
    bool hasPending();
    /** Waits for the cycles to pass: a connection made to a port takes effect from a later cycle
        than the one running when it was made, so a note sent at once could go through the old graph. */
    bool waitForCycles (int cycles, int timeoutMs = 30000) const;
    /** Whether another client's port feeds "in". */
    bool isInputConnected() const;
    /** Whether the graph the server runs carries "out" to another client's port: a note sent from
        then on reaches it, one sent before may have gone through the graph without it. */
    bool isOutputConnected() const;
    /** What reached "in" so far. */
    std::vector<juce::MidiMessage> getReceived() const;

private:
    static constexpr int capacity = 4096;

    jack_client_t* client = nullptr;
    jack_port_t* output = nullptr;
    jack_port_t* input = nullptr;
    std::mutex pendingLock;
    std::vector<std::vector<std::uint8_t>> pending;
    std::array<std::array<std::uint8_t, 4>, capacity> received {};
    std::array<int, capacity> receivedSizes {};
    std::atomic<int> receivedCount { 0 };
    std::atomic<std::uint64_t> cyclesRun { 0 };

    static int processCallback (unsigned int frames, void* self);
    void process (unsigned int frames);
};

} // namespace midi_test
