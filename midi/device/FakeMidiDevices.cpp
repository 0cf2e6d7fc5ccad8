/*
 * Simulates MIDI devices in memory, with one mutex around the state that devices and ports share.
 * Plugging adds a list entry, opening creates a port that counts itself, and starting registers
 * that port as the receiver for its identifier. Sending looks up the receiver and calls its
 * callback on the sender's thread with the mutex held. Output ports append to a record that can be
 * read back per identifier.
 */
#include "midi/device/FakeMidiDevices.h"

#include <algorithm>

namespace midi
{

/** What the ports share with the devices: the ports outlive nothing they point at. */
struct FakeMidiDevices::Shared
{
    // Held during callbacks as well and not recursive: a callback must not start, stop, open or
    // close a port of these devices, nor call their send or query methods.
    mutable std::mutex lock;
    MidiDeviceList inputs, outputs;
    // Started input ports by identifier, and everything sent per output identifier.
    std::map<juce::String, InputPort*> started;
    // Counts ports that exist, started or not. It is a number because several ports may be open on
    // one identifier.
    std::map<juce::String, int> openInputs;
    std::map<juce::String, std::vector<juce::MidiMessage>> sent;
};

// Once started, a port is known to the devices by a raw pointer, so it has to leave the started
// map before it is destroyed.
class FakeMidiDevices::InputPort : public MidiInputPort
{
public:
    InputPort (std::shared_ptr<Shared> s, juce::String id, Callback& c) : shared (std::move (s)), identifier (std::move (id)), callback (c)
    {
        const std::scoped_lock lock (shared->lock);
        ++shared->openInputs[identifier];
    }

    ~InputPort() override
    {
        // stop takes the same mutex and releases it on return, so it must run before the lock
        // below.
        stop();
        const std::scoped_lock lock (shared->lock);
        --shared->openInputs[identifier];
    }

    void start() override
    {
        const std::scoped_lock lock (shared->lock);
        // There is one receiver per identifier: a second port started on it takes the place of the
        // first.
        shared->started[identifier] = this;
    }

    // Taking the lock waits for a delivery in progress, which holds it.
    void stop() override
    {
        const std::scoped_lock lock (shared->lock);

        // A port that was replaced must not remove its successor. If A starts, then B on the same
        // identifier, stopping A leaves B registered.
        if (auto found = shared->started.find (identifier); found != shared->started.end() && found->second == this)
            shared->started.erase (found);
    }

    // Called by send with the mutex held, which keeps this port alive until the callback returns.
    void deliver (const juce::MidiMessage& message) { callback.handleIncomingMidiMessage (nullptr, message); }
    void deliverPartial (const std::vector<std::uint8_t>& bytes) { callback.handlePartialSysexMessage (nullptr, bytes.data(), (int) bytes.size(), now()); }

private:
    std::shared_ptr<Shared> shared;
    juce::String identifier;
    Callback& callback;
};

class FakeMidiDevices::OutputPort : public MidiOutputPort
{
public:
    OutputPort (std::shared_ptr<Shared> s, juce::String id) : shared (std::move (s)), identifier (std::move (id)) {}

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        const std::scoped_lock lock (shared->lock);
        shared->sent[identifier].push_back (message);
    }

private:
    std::shared_ptr<Shared> shared;
    juce::String identifier;
};

FakeMidiDevices::FakeMidiDevices() : shared (std::make_shared<Shared>()) {}
FakeMidiDevices::~FakeMidiDevices() = default;

juce::String FakeMidiDevices::plugInput (const juce::String& name, const juce::String& group)
{
    const std::scoped_lock lock (shared->lock);
    // Inputs and outputs draw on one counter that never goes back: a first input is "fake-in-1"
    // and an output plugged next is "fake-out-2". A device plugged in again therefore gets a new
    // identifier.
    const auto identifier = "fake-in-" + juce::String (nextIdentifier++);
    shared->inputs.push_back ({ name, identifier, group });
    return identifier;
}

juce::String FakeMidiDevices::plugOutput (const juce::String& name, const juce::String& group)
{
    const std::scoped_lock lock (shared->lock);
    const auto identifier = "fake-out-" + juce::String (nextIdentifier++);
    shared->outputs.push_back ({ name, identifier, group });
    return identifier;
}

void FakeMidiDevices::unplug (const juce::String& identifier)
{
    const std::scoped_lock lock (shared->lock);

    // Searching both lists spares the caller from saying which direction the device has.
    for (auto* list : { &shared->inputs, &shared->outputs })
        std::erase_if (*list, [&] (const MidiDeviceEntry& entry) { return entry.identifier == identifier; });

    // The open count and the sent messages stay, so isInputOpen remains true until the port itself
    // is destroyed.
    shared->started.erase (identifier);
}

bool FakeMidiDevices::send (const juce::String& identifier, const juce::MidiMessage& message)
{
    const std::scoped_lock lock (shared->lock);
    const auto found = shared->started.find (identifier);

    if (found == shared->started.end())
        return false;

    // The caller's message is const, so a copy gets the layer's current time in place of the stamp
    // it came with.
    auto stamped = message;
    stamped.setTimeStamp (now());
    // With the lock still held, the port can neither finish stopping nor be destroyed during the
    // delivery.
    found->second->deliver (stamped);
    return true;
}

bool FakeMidiDevices::sendPartialSysex (const juce::String& identifier, const std::vector<std::uint8_t>& bytes)
{
    const std::scoped_lock lock (shared->lock);
    const auto found = shared->started.find (identifier);

    if (found == shared->started.end())
        return false;

    found->second->deliverPartial (bytes);
    return true;
}

std::vector<juce::MidiMessage> FakeMidiDevices::getSent (const juce::String& identifier) const
{
    const std::scoped_lock lock (shared->lock);
    const auto found = shared->sent.find (identifier);
    // The copy is made under the lock, so later sends do not change what the caller holds.
    return found != shared->sent.end() ? found->second : std::vector<juce::MidiMessage> {};
}

bool FakeMidiDevices::isInputOpen (const juce::String& identifier) const
{
    const std::scoped_lock lock (shared->lock);
    const auto found = shared->openInputs.find (identifier);
    // Closing leaves the entry in the map with a count of 0, so finding it is not enough.
    return found != shared->openInputs.end() && found->second > 0;
}

MidiDeviceList FakeMidiDevices::listInputs()
{
    const std::scoped_lock lock (shared->lock);
    return shared->inputs;
}

MidiDeviceList FakeMidiDevices::listOutputs()
{
    const std::scoped_lock lock (shared->lock);
    return shared->outputs;
}

std::unique_ptr<MidiInputPort> FakeMidiDevices::openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback)
{
    // The identifier is not looked up, so a port is created even if the device has been unplugged
    // since it was listed.
    return std::make_unique<InputPort> (shared, device.identifier, callback);
}

std::unique_ptr<MidiOutputPort> FakeMidiDevices::openOutputDevice (const MidiDeviceEntry& device)
{
    // The port holds its own reference to the shared state, so it can still record messages after
    // the devices object is gone.
    return std::make_unique<OutputPort> (shared, device.identifier);
}

} // namespace midi
