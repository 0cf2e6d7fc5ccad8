/*
 * Sends three-byte MIDI messages through a running JACK server and records what arrives at the
 * other end. send() queues them, the sender's process callback writes the queue to its port, JACK
 * carries the events over the connection made in the constructor, and the capturer's callback
 * appends them to the list that getCaptured() copies out. Delivery takes process cycles, so a
 * caller has to wait or poll after send(), and should check isOpen() first.
 */
#pragma once

#include "mapping/midi/VirtualMidiOut.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <array>
#include <mutex>
#include <vector>

namespace mapping_test
{

/** Two JACK clients: one is a virtual MIDI output whose buffers go out of a JACK MIDI port, the
    other captures what reaches its MIDI input. Messages cross to and from the process callbacks
    under mutexes (the test's own clients: a cycle that finds one taken sends on the next). */
class JackMidiLink : public midi::VirtualMidiOut
{
public:
    explicit JackMidiLink (const juce::String& portName) : name (portName)
    {
        // With JackNoStartServer a machine without a running server gives null clients instead of
        // launching one, and isOpen() stays false.
        sender = jack_client_open ("feedback-out", JackNoStartServer, nullptr);
        capturer = jack_client_open ("feedback-capture", JackNoStartServer, nullptr);

        if (sender == nullptr || capturer == nullptr)
            return;

        out = jack_port_register (sender, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        in = jack_port_register (capturer, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        // JACK wants the callbacks set before activation and connects only ports of active
        // clients, so the order from here on matters.
        jack_set_process_callback (sender, &JackMidiLink::sendCycle, this);
        jack_set_process_callback (capturer, &JackMidiLink::captureCycle, this);
        open = jack_activate (sender) == 0 && jack_activate (capturer) == 0
            && jack_connect (sender, jack_port_name (out), jack_port_name (in)) == 0;
    }

    ~JackMidiLink() override
    {
        // Either client may be null if only one could be opened. Closing them here stops their
        // callbacks before the mutexes and vectors they use are destroyed.
        for (auto* client : { sender, capturer })
            if (client != nullptr)
                jack_client_close (client);
    }

    bool isOpen() const noexcept { return open; }
    juce::String getName() const override { return name; }

    /** Three-byte messages only: what a controller's lights take. */
    void send (const juce::MidiBuffer& buffer) override
    {
        const std::scoped_lock guard (pendingMutex);

        for (const auto metadata : buffer)
            if (metadata.numBytes == 3)
                pending.push_back ({ metadata.data[0], metadata.data[1], metadata.data[2] });
    }

    std::vector<std::vector<std::uint8_t>> getCaptured()
    {
        const std::scoped_lock guard (mutex);
        return captured;
    }

private:
    const juce::String name;
    jack_client_t* sender = nullptr;
    jack_client_t* capturer = nullptr;
    jack_port_t* out = nullptr;
    jack_port_t* in = nullptr;
    bool open = false;
    std::mutex pendingMutex;
    std::vector<std::array<std::uint8_t, 3>> pending;
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> captured;

    static int sendCycle (jack_nframes_t frames, void* self)
    {
        auto& link = *static_cast<JackMidiLink*> (self);
        auto* port = jack_port_get_buffer (link.out, frames);
        // The output buffer has to be cleared in each cycle, also in one that returns early, or
        // stale events could go out.
        jack_midi_clear_buffer (port);
        std::unique_lock guard (link.pendingMutex, std::try_to_lock);

        if (! guard.owns_lock())
            return 0;

        // All events go to frame 0, which meets JACK's rule that times must not decrease and keeps
        // the queue's order.
        for (auto& message : link.pending)
            jack_midi_event_write (port, 0, message.data(), 3);

        link.pending.clear();
        return 0;
    }

    static int captureCycle (jack_nframes_t frames, void* self)
    {
        auto& link = *static_cast<JackMidiLink*> (self);
        auto* port = jack_port_get_buffer (link.in, frames);
        const auto count = jack_midi_get_event_count (port);

        for (jack_nframes_t i = 0; i < count; ++i)
        {
            jack_midi_event_t event;

            if (jack_midi_event_get (&event, port, i) == 0)
            {
                // The event's bytes lie in JACK's port buffer and last only for this cycle, so
                // they are copied.
                const std::scoped_lock guard (link.mutex);
                link.captured.emplace_back (event.buffer, event.buffer + event.size);
            }
        }

        return 0;
    }
};

} // namespace mapping_test
