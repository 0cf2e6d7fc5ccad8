#include "midi/device/MidiByteAssembler.h"

#include "midi/device/MidiBytes.h"

namespace midi
{

namespace midi_byte_assembler
{
    constexpr std::uint8_t sysexStart = 0xf0, sysexEnd = 0xf7, firstRealTime = 0xf8;
} // namespace midi_byte_assembler

using namespace midi_byte_assembler;

MidiByteAssembler::MidiByteAssembler (juce::MidiInputCallback& c, std::size_t maximumSysexBytes)
    : callback (c), maximumSysex (juce::jmax ((std::size_t) 2, maximumSysexBytes))
{
}

void MidiByteAssembler::push (const std::uint8_t* bytes, std::size_t size, double timeStamp)
{
    if (bytes == nullptr)
        return;

    for (std::size_t i = 0; i < size; ++i)
        pushByte (bytes[i], timeStamp);

    if (inSysex && ! skippingSysex)
        callback.handlePartialSysexMessage (nullptr, sysex.data(), (int) sysex.size(), timeStamp);
}

void MidiByteAssembler::pushByte (std::uint8_t byte, double timeStamp)
{
    // Real-time messages may come between any two bytes, even inside a SysEx, and change nothing.
    if (byte >= firstRealTime)
    {
        if (lengthOfMidiMessage (byte) == 1)
            deliver (&byte, 1, timeStamp);
        return;
    }

    if (inSysex && pushSysexByte (byte, timeStamp))
        return;

    if (byte == sysexStart)
    {
        inSysex = true;
        skippingSysex = false;
        sysex.assign (1, sysexStart);
        runningStatus = 0;
        have = 0;
    }
    else if (byte >= 0x80)
    {
        pushStatusByte (byte, timeStamp);
    }
    else
    {
        pushDataByte (byte, timeStamp);
    }
}

bool MidiByteAssembler::pushSysexByte (std::uint8_t byte, double timeStamp)
{
    if (byte == sysexEnd)
    {
        if (! skippingSysex)
        {
            sysex.push_back (sysexEnd);
            deliver (sysex.data(), sysex.size(), timeStamp);
        }

        dropSysex();
        return true;
    }

    if (byte >= 0x80)
    {
        // Any other status ends a SysEx that never reached its 0xF7: what came of it is no message.
        dropSysex();
        return false;
    }

    if (skippingSysex)
        return true;

    // Room is kept for the closing byte.
    if (sysex.size() + 1 >= maximumSysex)
    {
        juce::Logger::writeToLog ("A MIDI input sent a SysEx message longer than " + juce::String ((juce::int64) maximumSysex)
                                  + " bytes: it is dropped whole");
        dropSysex();
        inSysex = skippingSysex = true;
        return true;
    }

    sysex.push_back (byte);
    return true;
}

void MidiByteAssembler::pushStatusByte (std::uint8_t byte, double timeStamp)
{
    const auto length = (int) lengthOfMidiMessage (byte);
    // System common messages and the undefined status bytes end running status.
    runningStatus = byte < 0xf0 ? byte : 0;
    have = 0;

    if (length == 0 || byte == sysexEnd)
        return;

    message[0] = byte;
    have = 1;
    need = length;

    if (have == need)
    {
        deliver (message.data(), 1, timeStamp);
        have = 0;
    }
}

void MidiByteAssembler::pushDataByte (std::uint8_t byte, double timeStamp)
{
    // Data bytes with no status to belong to are noise.
    if (have == 0)
    {
        if (runningStatus == 0)
            return;

        message[0] = runningStatus;
        have = 1;
        need = (int) lengthOfMidiMessage (runningStatus);
    }

    message[(size_t) have++] = byte;

    if (have == need)
    {
        deliver (message.data(), (std::size_t) need, timeStamp);
        have = 0;
    }
}

void MidiByteAssembler::deliver (const std::uint8_t* bytes, std::size_t size, double timeStamp)
{
    callback.handleIncomingMidiMessage (nullptr, juce::MidiMessage (bytes, (int) size, timeStamp));
}

void MidiByteAssembler::dropSysex()
{
    inSysex = skippingSysex = false;
    sysex.clear();
    // A long block's memory goes back at once rather than staying with the input.
    if (sysex.capacity() > 4096)
        sysex.shrink_to_fit();
}

} // namespace midi
