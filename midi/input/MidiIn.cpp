#include "midi/input/MidiIn.h"

#include "services/google_analytics/TrackerBase.h"

namespace midi
{

MidiIn::MidiIn (MidiDeviceLayer& d, const juce::String& n, MidiInCallback& l, bool pair)
    : devices (d), name (n), listener (l), fourteenBit (pair)
{
    clearPairs();
    addStandardPairs();
}

MidiIn::~MidiIn()
{
    stop();
}

void MidiIn::addStandardPairs()
{
    for (int channel = 1; channel <= channels; ++channel)
        for (int msb = 0; msb < 32; ++msb)
            addPair (channel, msb, msb + 32, false);
}

bool MidiIn::start()
{
    {
        const std::scoped_lock lock (portLock);

        if (port == nullptr)
            open (devices.getInputs());

        if (port == nullptr)
            return false;

        opened = true;
        port->start();
    }

    reportStart();
    return true;
}

void MidiIn::open (const MidiDeviceList& listed)
{
    if (const auto* device = findDevice (listed, name))
        if ((port = devices.openInput (*device, *this)) != nullptr)
            deviceIdentifier = device->identifier;
}

void MidiIn::stop()
{
    std::unique_ptr<MidiInputPort> closing;
    {
        const std::scoped_lock lock (portLock);
        closing = std::move (port);
        opened = false;
    }
    // Closing waits for a delivery in progress: never under a lock that delivery might want.
    closing.reset();
}

void MidiIn::reportStart() const
{
    auto& tracker = google_analytics::TrackerBase::getInstance();
    tracker.trackEvent ("MIDI", "Start device", name, 0, true);
    tracker.trackScreenview ("MIDI://" + name, {}, {});
    tracker.trackPageview ("MIDI", name, {});
}

void MidiIn::clearPairs()
{
    const std::scoped_lock lock (tablesLock);

    for (auto& channel : pairs)
    {
        channel = {};
        channel.msbOfLsb.fill (none);
        channel.lsbOfMsb.fill (none);
    }
}

void MidiIn::addPair (int channel, int msb, int lsb, bool reverseOrder)
{
    if (! juce::isPositiveAndNotGreaterThan (channel, channels) || channel == 0
        || ! juce::isPositiveAndBelow (msb, numbers) || ! juce::isPositiveAndBelow (lsb, numbers))
        return;

    const std::scoped_lock lock (tablesLock);
    auto& table = pairs[(size_t) channel - 1];
    table.isMsb[(size_t) msb] = true;
    table.lastMsbValue[(size_t) msb] = 0;
    table.isLsb[(size_t) lsb] = true;
    table.reverse[(size_t) msb] = reverseOrder;

    if (table.msbOfLsb[(size_t) lsb] == none && table.lsbOfMsb[(size_t) msb] == none)
    {
        table.msbOfLsb[(size_t) lsb] = (std::int8_t) msb;
        table.lsbOfMsb[(size_t) msb] = (std::int8_t) lsb;
    }
}

MidiEvent MidiIn::makeEvent (const juce::MidiMessage& message)
{
    // A controller message is three bytes of which the status says the channel; anything shorter or
    // out of range is left plain rather than read past its end.
    if (! message.isController() || message.getRawDataSize() != 3)
        return MidiEvent (message);

    const auto* bytes = message.getRawData();
    const auto channel = (size_t) (bytes[0] & 0x0f);
    const auto number = (size_t) (bytes[1] & 0x7f);
    const auto value = (std::uint8_t) (bytes[2] & 0x7f);
    const auto pairing = fourteenBit.load();

    const std::scoped_lock lock (tablesLock);
    auto& table = pairs[channel];

    if (table.isMsb[number])
    {
        table.lastMsbValue[number] = value;
        const auto paired = table.lsbOfMsb[number] != none && ! table.reverse[number];
        return MidiEvent (message, pairing && paired ? MidiEvent::highByte : MidiEvent::plain);
    }

    if (! pairing || ! table.isLsb[number] || table.msbOfLsb[number] == none)
        return MidiEvent (message);

    const auto msb = table.msbOfLsb[number];
    const auto msbValue = table.reverse[(size_t) msb] ? 0 : table.lastMsbValue[(size_t) msb];
    const MidiEvent high (juce::MidiMessage::controllerEvent ((int) channel + 1, msb, msbValue), MidiEvent::highByte);
    return MidiEvent (message, high);
}

void MidiIn::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    listener.handleIncomingEvent (name, makeEvent (message));
}

void MidiIn::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* bytes, int count, double timeStamp)
{
    if (bytes != nullptr && count > 0)
        listener.handlePartialSysex (name, bytes, count, timeStamp);
}

} // namespace midi
