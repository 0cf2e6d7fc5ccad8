#include "midi/device/JackMidiDevices.h"

#include "base/vice/TextUtilities.h"
#include "midi/device/MidiBytes.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <array>
#include <atomic>
#include <mutex>

namespace midi
{

namespace jack_midi
{
    constexpr int maxPorts = 32;
    constexpr int ringSize = 1024;
    // Longer SysEx blocks are dropped: controllers answer with short ones.
    constexpr std::size_t maxMessageSize = 64;

    struct Record
    {
        double time = 0;
        std::uint32_t size = 0;
        std::array<std::uint8_t, maxMessageSize> bytes {};
    };

    /** A single-reader, single-writer ring of messages; the process callback is one side. */
    class MessageRing
    {
    public:
        /** False when full. */
        bool push (const std::uint8_t* bytes, std::size_t size, double time) noexcept
        {
            const auto scope = fifo.write (1);

            if (scope.blockSize1 == 0)
                return false;

            auto& record = records[(size_t) scope.startIndex1];
            record.time = time;
            record.size = (std::uint32_t) size;
            std::copy (bytes, bytes + size, record.bytes.begin());
            return true;
        }

        bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }

        template <typename Consumer>
        void drain (Consumer&& consumer)
        {
            while (fifo.getNumReady() > 0)
            {
                const auto scope = fifo.read (1);
                consumer (records[(size_t) scope.startIndex1]);
            }
        }

    private:
        juce::AbstractFifo fifo { ringSize };
        std::array<Record, ringSize> records {};
    };

    juce::String clientOfPort (const juce::String& portName)
    {
        return portName.upToFirstOccurrenceOf (":", false, false);
    }
} // namespace jack_midi

using namespace jack_midi;

class JackMidiDevices::Client
{
public:
    struct InputSlot
    {
        jack_port_t* port = nullptr;
        MessageRing ring;
        std::atomic<bool> started { false };
    };

    struct OutputSlot
    {
        jack_port_t* port = nullptr;
        MessageRing ring;
        std::mutex writers;
        // The cycle count of the last cycle that wrote messages to the port.
        std::atomic<std::uint64_t> lastWritten { 0 };
        // Whether a cycle has seen the port's connection; the process callback's alone.
        bool routed = false;
    };

    Client (const juce::String& clientName, const juce::String& serverName)
    {
        const auto options = serverName.isEmpty() ? JackNoStartServer : (jack_options_t) (JackNoStartServer | JackServerName);
        jack_status_t status {};
        client = jack_client_open (clientName.toRawUTF8(), options, &status, serverName.toRawUTF8());

        if (client == nullptr)
            return;

        sampleRate = (double) jack_get_sample_rate (client);
        jack_set_process_callback (client, processCallback, this);

        if (jack_activate (client) != 0)
        {
            jack_client_close (client);
            client = nullptr;
        }
    }

    ~Client()
    {
        if (client != nullptr)
        {
            jack_deactivate (client);
            jack_client_close (client);
        }
    }

    bool isConnected() const noexcept { return client != nullptr; }
    juce::String getName() const { return client != nullptr ? vice::textFromOutside (jack_get_client_name (client), vice::InvalidUtf8::replace).value_or ("") : ""; }

    /** Other clients' MIDI ports with the given flags; names that are not strict UTF-8 are left out. */
    MidiDeviceList listPorts (unsigned long flags) const
    {
        MidiDeviceList list;

        if (client == nullptr)
            return list;

        const char** names = jack_get_ports (client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);

        for (auto** name = names; name != nullptr && *name != nullptr; ++name)
        {
            const auto* port = jack_port_by_name (client, *name);
            const auto text = vice::textFromOutside (*name, vice::InvalidUtf8::refuse);

            if (port != nullptr && ! jack_port_is_mine (client, port) && text && text->isNotEmpty())
                list.push_back ({ *text, *text, clientOfPort (*text) });
        }

        jack_free (names);
        return list;
    }

    /** Registers a port of ours, connects it and fills a free slot; null when any step fails. */
    template <typename Slot>
    Slot* openSlot (std::array<std::atomic<Slot*>, maxPorts>& slots, const juce::String& remote, bool isInput)
    {
        if (client == nullptr)
            return nullptr;

        const std::scoped_lock lock (slotLock);
        const auto free = std::find_if (slots.begin(), slots.end(), [] (const auto& s) { return s.load() == nullptr; });

        if (free == slots.end())
            return nullptr;

        const auto portName = juce::String (isInput ? "in_" : "out_") + juce::String (++portCount);
        auto slot = std::make_unique<Slot>();
        slot->port = jack_port_register (client, portName.toRawUTF8(), JACK_DEFAULT_MIDI_TYPE, isInput ? JackPortIsInput : JackPortIsOutput, 0);

        if (slot->port == nullptr)
            return nullptr;

        const auto* ours = jack_port_name (slot->port);

        if ((isInput ? jack_connect (client, remote.toRawUTF8(), ours) : jack_connect (client, ours, remote.toRawUTF8())) != 0)
        {
            jack_port_unregister (client, slot->port);
            return nullptr;
        }

        free->store (slot.get(), std::memory_order_release);
        return slot.release();
    }

    /** Empties the slot, waits until no cycle can still see it, then unregisters and frees it. */
    template <typename Slot>
    void closeSlot (std::array<std::atomic<Slot*>, maxPorts>& slots, Slot* slot)
    {
        {
            const std::scoped_lock lock (slotLock);

            for (auto& s : slots)
                if (s.load() == slot)
                    s.store (nullptr, std::memory_order_release);
        }

        waitForRunningCycle();
        jack_port_unregister (client, slot->port);
        delete slot;
    }

    std::array<std::atomic<InputSlot*>, maxPorts> inputs {};
    std::array<std::atomic<OutputSlot*>, maxPorts> outputs {};

    /** Whether the slot's messages may not have reached the clients it feeds: some wait in its
        ring, or the cycle that wrote them, or the one after it, has not ended. A server running
        its clients one cycle apart hands a cycle's output on in the next. */
    bool isDelivering (const OutputSlot& slot) const noexcept
    {
        const auto written = slot.lastWritten.load (std::memory_order_acquire);
        return ! slot.ring.isEmpty() || (written != 0 && cycles.load (std::memory_order_acquire) < written + 3);
    }

private:
    jack_client_t* client = nullptr;
    double sampleRate = 48000;
    std::mutex slotLock;
    int portCount = 0;
    // Odd while a cycle runs: a slot emptied before a cycle starts is never seen by it.
    std::atomic<std::uint64_t> cycles { 0 };

    void waitForRunningCycle() const
    {
        const auto seen = cycles.load (std::memory_order_acquire);

        for (int waited = 0; (seen & 1) != 0 && cycles.load (std::memory_order_acquire) == seen && waited < 5000; ++waited)
            juce::Thread::sleep (1);
    }

    static int processCallback (jack_nframes_t frames, void* self)
    {
        static_cast<Client*> (self)->process (frames);
        return 0;
    }

    void process (jack_nframes_t frames) noexcept
    {
        cycles.fetch_add (1, std::memory_order_acq_rel);
        const auto cycleStart = MidiDeviceLayer::now();

        for (auto& s : inputs)
            if (auto* slot = s.load (std::memory_order_acquire))
                readInput (*slot, frames, cycleStart);

        const auto cycle = cycles.load (std::memory_order_relaxed);

        for (auto& s : outputs)
            if (auto* slot = s.load (std::memory_order_acquire))
                writeOutput (*slot, frames, cycle);

        cycles.fetch_add (1, std::memory_order_acq_rel);
    }

    void readInput (InputSlot& slot, jack_nframes_t frames, double cycleStart) noexcept
    {
        auto* buffer = jack_port_get_buffer (slot.port, frames);
        const auto count = jack_midi_get_event_count (buffer);

        for (std::uint32_t i = 0; i < count; ++i)
        {
            jack_midi_event_t event {};

            if (jack_midi_event_get (&event, buffer, i) == 0 && slot.started.load (std::memory_order_acquire)
                && event.size <= maxMessageSize && isWellFormedMidi (event.buffer, event.size))
                slot.ring.push (event.buffer, event.size, cycleStart + event.time / sampleRate);
        }
    }

    static void writeOutput (OutputSlot& slot, jack_nframes_t frames, std::uint64_t cycle) noexcept
    {
        auto* buffer = jack_port_get_buffer (slot.port, frames);
        jack_midi_clear_buffer (buffer);

        if (slot.ring.isEmpty() || ! isRouted (slot))
            return;

        slot.ring.drain ([buffer] (const Record& record) { jack_midi_event_write (buffer, 0, record.bytes.data(), record.size); });
        slot.lastWritten.store (cycle, std::memory_order_release);
    }

    /** The server takes a new connection into its graph at the start of a later cycle: until then
        a port's buffer reaches nobody, and the start-up sequence and lamps sent as the device opens
        would be lost. They wait in the ring until a cycle carries the connection. Read from the
        graph in use, without a lock or a system call. */
    static bool isRouted (OutputSlot& slot) noexcept
    {
        if (! slot.routed)
            slot.routed = jack_port_connected (slot.port) > 0;

        return slot.routed;
    }
};

namespace
{
    /** Delivers an input's messages from its ring on a thread of its own. */
    class JackInputPort : public MidiInputPort, private juce::Thread
    {
    public:
        JackInputPort (JackMidiDevices::Client& c, JackMidiDevices::Client::InputSlot& s, Callback& cb)
            : juce::Thread ("JackMidiInput"), client (c), slot (s), callback (cb)
        {
            startThread();
        }

        ~JackInputPort() override
        {
            stop();
            stopThread (2000);
            client.closeSlot (client.inputs, &slot);
        }

        void start() override { slot.started.store (true, std::memory_order_release); }

        void stop() override
        {
            const std::scoped_lock lock (delivering);
            slot.started.store (false, std::memory_order_release);
        }

    private:
        JackMidiDevices::Client& client;
        JackMidiDevices::Client::InputSlot& slot;
        Callback& callback;
        std::mutex delivering;

        // The ring is polled: waking a thread from the process callback would take a system call there.
        void run() override
        {
            while (! threadShouldExit())
            {
                wait (1);
                const std::scoped_lock lock (delivering);
                slot.ring.drain ([this] (const Record& record)
                {
                    if (slot.started.load (std::memory_order_acquire))
                        callback.handleIncomingMidiMessage (nullptr, juce::MidiMessage (record.bytes.data(), (int) record.size, record.time));
                });
            }
        }
    };

    class JackOutputPort : public MidiOutputPort
    {
    public:
        JackOutputPort (JackMidiDevices::Client& c, JackMidiDevices::Client::OutputSlot& s)
            : client (c), slot (s) {}

        ~JackOutputPort() override { client.closeSlot (client.outputs, &slot); }

        /** A message that does not fit in the ring (a full ring, an oversized SysEx) is dropped. */
        void sendMessageNow (const juce::MidiMessage& message) override
        {
            if ((std::size_t) message.getRawDataSize() > maxMessageSize)
                return;

            const std::scoped_lock lock (slot.writers);
            slot.ring.push (message.getRawData(), (std::size_t) message.getRawDataSize(), 0);
        }

        bool hasPendingMessages() const override { return client.isDelivering (slot); }

    private:
        JackMidiDevices::Client& client;
        JackMidiDevices::Client::OutputSlot& slot;
    };
} // namespace

JackMidiDevices::JackMidiDevices (const juce::String& clientName, const juce::String& serverName)
    : client (std::make_unique<Client> (clientName, serverName))
{
}

JackMidiDevices::~JackMidiDevices() = default;

bool JackMidiDevices::isConnected() const noexcept { return client->isConnected(); }
juce::String JackMidiDevices::getClientName() const { return client->getName(); }

MidiDeviceList JackMidiDevices::listInputs()  { return client->listPorts (JackPortIsOutput); }
MidiDeviceList JackMidiDevices::listOutputs() { return client->listPorts (JackPortIsInput); }

std::unique_ptr<MidiInputPort> JackMidiDevices::openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback)
{
    auto* slot = client->openSlot (client->inputs, device.identifier, true);
    return slot != nullptr ? std::make_unique<JackInputPort> (*client, *slot, callback) : nullptr;
}

std::unique_ptr<MidiOutputPort> JackMidiDevices::openOutputDevice (const MidiDeviceEntry& device)
{
    auto* slot = client->openSlot (client->outputs, device.identifier, false);
    return slot != nullptr ? std::make_unique<JackOutputPort> (*client, *slot) : nullptr;
}

} // namespace midi
