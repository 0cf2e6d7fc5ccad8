#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace test_support
{

/** A second JACK client that records what other clients send to its input ports, so a test can
    check the samples a program really put on the server. Its process callback writes into
    memory reserved up front and publishes the frame count atomically. */
class JackCapture
{
public:
    /** Opens a client on the named server (never starting one) with the given number of inputs
        and room for maxFrames frames per channel; check isOpen(). */
    JackCapture (const juce::String& serverName, int numChannels, int maxFrames);
    ~JackCapture();

    JackCapture (const JackCapture&) = delete;
    JackCapture& operator= (const JackCapture&) = delete;

    bool isOpen() const noexcept { return client != nullptr; }

    /** Connects the named output port (e.g. "Calderwave:out_1") to input channel i. */
    bool connect (const juce::String& sourcePort, int channel);

    /** Starts recording from the next cycle: call once every port is connected, so that all
        channels start together. */
    void start() noexcept { recording.store (true, std::memory_order_release); }

    /** Frames captured so far (any thread); stops growing when the memory is full. */
    int getNumFramesCaptured() const noexcept { return framesCaptured.load (std::memory_order_acquire); }

    /** The samples of one channel captured so far. */
    std::vector<float> getChannel (int channel) const;

    /** The server's frame time at which the running cycle started: the same for every client in a
        cycle, so samples written by another client can be matched with the ones captured. Call from
        the process thread of any client of the same server. */
    std::uint32_t getCycleFrameTime() const noexcept;

    /** The index of the captured frame that the server played at the given frame time, or -1. */
    int indexOfFrameTime (std::uint32_t frameTime) const;

private:
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> ports;
    std::vector<std::vector<float>> channels;
    std::vector<std::uint32_t> frameTimes;
    std::atomic<int> framesCaptured { 0 };
    std::atomic<bool> recording { false };

    static int processCallback (unsigned int numFrames, void* self);
    void process (int numFrames);
};

} // namespace test_support
