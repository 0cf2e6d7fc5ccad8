#pragma once

// What a MIDI input's callback received, as text, for the tests of the readers that assemble it.
#include <juce_audio_devices/juce_audio_devices.h>

#include <mutex>

namespace midi_test
{

/** "90 3C 64" for those bytes. */
inline juce::String hexOf (const std::uint8_t* bytes, int size)
{
    return juce::String::toHexString (bytes, size).toUpperCase();
}

/** Keeps every message, and the largest partial SysEx, that reaches it. Any thread. */
class ReceivedBytes : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        const std::scoped_lock lock (mutex);
        const auto size = message.getRawDataSize();

        // A long SysEx is kept as its size and its ends, not as megabytes of text.
        if (size > 16)
            messages.add ("SysEx of " + juce::String (size) + " bytes, " + hexOf (message.getRawData(), 3) + " … "
                          + hexOf (message.getRawData() + size - 1, 1));
        else
            messages.add (hexOf (message.getRawData(), size));
    }

    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int count, double) override
    {
        const std::scoped_lock lock (mutex);
        largestPartial = juce::jmax (largestPartial, count);
    }

    juce::String text() const
    {
        const std::scoped_lock lock (mutex);
        return messages.joinIntoString ("; ");
    }

    int getLargestPartial() const
    {
        const std::scoped_lock lock (mutex);
        return largestPartial;
    }

private:
    mutable std::mutex mutex;
    juce::StringArray messages;
    int largestPartial = 0;
};

/** Keeps what is logged while it is installed. */
struct LogLines : juce::Logger
{
    LogLines() { juce::Logger::setCurrentLogger (this); }
    ~LogLines() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override
    {
        const std::scoped_lock lock (mutex);
        lines.add (message);
    }

    juce::StringArray get() const
    {
        const std::scoped_lock lock (mutex);
        return lines;
    }

private:
    mutable std::mutex mutex;
    juce::StringArray lines;
};

} // namespace midi_test
