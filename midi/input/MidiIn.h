#pragma once

#include "base/core/RefCounted.h"
#include "mapping/midi/MidiInCallback.h"
#include "midi/device/MidiDeviceLayer.h"

#include <array>
#include <mutex>

namespace midi
{

/** One MIDI input as the program sees it: a named device opened on demand through the device
    layer, whose messages become events for one listener (the input manager's router). With 14-bit
    pairing on, the two halves of a controller pair (MSB on n, LSB on n + 32 by default) read as one
    value: the MSB alone gives a coarse event, the LSB an event paired with the last MSB value.
    A virtual input has no device; the program feeds it with `feed`.
    start, stop and the pair tables are the message thread's; messages arrive on the device's thread. */
class MidiIn : public core::RefCounted, private MidiInputPort::Callback
{
public:
    MidiIn (MidiDeviceLayer& devices, const juce::String& name, MidiInCallback& listener, bool fourteenBit = false);
    ~MidiIn() override;

    /** Opens the device of that exact name when needed and starts it; false when it is not listed
        or cannot be opened. Every success is reported to analytics. */
    bool start();
    /** Closes the device; the input keeps its name and tables and can start again. */
    void stop();

    const juce::String& getName() const noexcept { return name; }
    /** The identifier of the device the input opened last; empty before. Message thread. */
    const juce::String& getDeviceIdentifier() const noexcept { return deviceIdentifier; }
    /** A device is open, or the input is virtual. Any thread. */
    bool isOpen() const noexcept { return virtualInput || opened.load(); }
    bool isVirtual() const noexcept { return virtualInput; }
    void setVirtual (bool shouldBeVirtual) noexcept { virtualInput = shouldBeVirtual; }
    bool isFourteenBit() const noexcept { return fourteenBit.load(); }
    void setFourteenBit (bool shouldPair) noexcept { fourteenBit = shouldPair; }

    /** Leaves no pair on any channel, not even the standard ones. */
    void clearPairs();
    /** Channel 1..16, controller numbers 0..127; anything else is ignored. A controller already
        paired on that channel keeps its earlier pair. */
    void addPair (int channel, int msb, int lsb, bool reverseOrder);

    /** The program's own messages for a virtual input, on the caller's thread. */
    void feed (const juce::MidiMessage& message) { handleIncomingMidiMessage (nullptr, message); }

    /** What an incoming message reads as, pairing applied (it records an MSB's value). */
    MidiEvent makeEvent (const juce::MidiMessage& message);

private:
    static constexpr int channels = 16;
    static constexpr int numbers = 128;
    static constexpr std::int8_t none = -1;

    struct ChannelPairs
    {
        std::array<bool, numbers> isMsb {}, isLsb {}, reverse {};
        std::array<std::uint8_t, numbers> lastMsbValue {};
        std::array<std::int8_t, numbers> msbOfLsb {}, lsbOfMsb {};
    };

    MidiDeviceLayer& devices;
    const juce::String name;
    MidiInCallback& listener;
    std::unique_ptr<MidiInputPort> port;
    juce::String deviceIdentifier;
    std::atomic<bool> fourteenBit;
    std::atomic<bool> virtualInput { false };
    // Taken by the device's thread while it reads the tables and by the message thread while it rebuilds them.
    mutable std::mutex tablesLock;
    std::array<ChannelPairs, channels> pairs;
    std::mutex portLock;
    // Read by deliveries, which must not wait for a start in progress.
    std::atomic<bool> opened { false };

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* bytes, int count, double timeStamp) override;
    void open (const MidiDeviceList& listed);
    void addStandardPairs();
    void reportStart() const;
};

} // namespace midi
