/*
 * Exchanges MIDI with a JACK server on behalf of a test, across two threads. The test's thread
 * queues bytes and polls for results, while JACK calls process once a cycle to play the queue and
 * record the input. The queue is shared under a mutex; recorded events go through a fixed array
 * whose atomic count publishes them. Check isOpen before using the ports, since construction can
 * fail without throwing.
 */
#include "tests/midi/JackMidiPeer.h"

#include <jack/jack.h>
#include <jack/midiport.h>

namespace midi_test
{

JackMidiPeer::JackMidiPeer (const juce::String& serverName, const juce::String& clientName, const juce::String& outputPort,
                            const juce::String& inputPort)
{
    jack_status_t status {};
    // With JackNoStartServer the open fails when no such server is running, rather than launching
    // one.
    client = jack_client_open (clientName.toRawUTF8(), (jack_options_t) (JackNoStartServer | JackServerName), &status, serverName.toRawUTF8());

    if (client == nullptr)
        return;

    output = jack_port_register (client, outputPort.toRawUTF8(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    input = jack_port_register (client, inputPort.toRawUTF8(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // JACK accepts a process callback only while the client is inactive, so this precedes
    // activation, as do the ports that process uses.
    jack_set_process_callback (client, processCallback, this);

    if (output == nullptr || input == nullptr || jack_activate (client) != 0)
    {
        jack_client_close (client);
        // Null makes isOpen return false and keeps the destructor from closing the client twice.
        client = nullptr;
    }
}

JackMidiPeer::~JackMidiPeer()
{
    if (client != nullptr)
    {
        // Ends the callbacks before the members they use are destroyed.
        jack_deactivate (client);
        jack_client_close (client);
    }
}

juce::String JackMidiPeer::getOutputPortName() const { return jack_port_name (output); }
juce::String JackMidiPeer::getInputPortName() const  { return jack_port_name (input); }
bool JackMidiPeer::isInputConnected() const          { return jack_port_connected (input) > 0; }
bool JackMidiPeer::isOutputConnected() const         { return jack_port_connected (output) > 0; }

void JackMidiPeer::sendBytes (std::vector<std::uint8_t> bytes)
{
    const std::scoped_lock lock (pendingLock);
    pending.push_back (std::move (bytes));
}

bool JackMidiPeer::hasPending()
{
    const std::scoped_lock lock (pendingLock);
    return ! pending.empty();
}

bool JackMidiPeer::waitForCycles (int cycles, int timeoutMs) const
{
    // The cycle under way counts too: at 10 with cycles 2, this waits for 12, so the second one
    // began after the call.
    const auto target = cyclesRun.load() + (std::uint64_t) cycles;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (cyclesRun.load() < target)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

std::vector<juce::MidiMessage> JackMidiPeer::getReceived() const
{
    std::vector<juce::MidiMessage> messages;
    const auto count = receivedCount.load (std::memory_order_acquire);

    for (int i = 0; i < count; ++i)
        messages.emplace_back (received[(size_t) i].data(), receivedSizes[(size_t) i]);

    return messages;
}

int JackMidiPeer::processCallback (unsigned int frames, void* self)
{
    static_cast<JackMidiPeer*> (self)->process (frames);
    return 0;
}

// A test helper: taking the lock here only delays this client's own cycle.
void JackMidiPeer::process (unsigned int frames)
{
    auto* outBuffer = jack_port_get_buffer (output, frames);
    jack_midi_clear_buffer (outBuffer);

    // The audio thread never blocks here: if the test holds the lock, the queue stays for a later
    // cycle.
    if (std::unique_lock lock (pendingLock, std::try_to_lock); lock.owns_lock())
    {
        for (const auto& bytes : pending)
            jack_midi_event_write (outBuffer, 0, bytes.data(), bytes.size());

        pending.clear();
    }

    auto* inBuffer = jack_port_get_buffer (input, frames);
    const auto count = jack_midi_get_event_count (inBuffer);

    for (std::uint32_t i = 0; i < count; ++i)
    {
        jack_midi_event_t event {};
        const auto index = receivedCount.load (std::memory_order_relaxed);

        // A three-byte note is kept; a six-byte SysEx is skipped and uses no slot.
        if (jack_midi_event_get (&event, inBuffer, i) == 0 && event.size <= 4 && index < capacity)
        {
            std::copy (event.buffer, event.buffer + event.size, received[(size_t) index].begin());
            receivedSizes[(size_t) index] = (int) event.size;
            // Released after the bytes and size are stored, so getReceived reads only finished
            // entries.
            receivedCount.store (index + 1, std::memory_order_release);
        }
    }

    cyclesRun.fetch_add (1);
}

} // namespace midi_test
