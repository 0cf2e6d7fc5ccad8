#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <cstdint>
#include <vector>

namespace midi
{

/** Turns the bytes an input brings, in pieces of any size, into whole messages for its callback:
    channel messages (running status included), system common and real-time messages, and SysEx
    blocks from 0xF0 to 0xF7. A SysEx that grows past the bound is dropped whole, with a line in the
    log, and what follows its end is read as usual: a SysEx that never ends holds no more memory than
    the bound. The bytes of a SysEx still coming are handed on as a partial message after each piece.
    Used by one thread at a time (the input's). */
class MidiByteAssembler
{
public:
    /** Far above what a controller answers, far below what could hurt. */
    static constexpr std::size_t defaultMaximumSysexBytes = 64 * 1024;

    explicit MidiByteAssembler (juce::MidiInputCallback& callback, std::size_t maximumSysexBytes = defaultMaximumSysexBytes);

    /** Reads the next piece of the stream; every message it completes is delivered, stamped with the time. */
    void push (const std::uint8_t* bytes, std::size_t size, double timeStamp);

    /** The bytes held for a message that is not whole yet. */
    std::size_t getPendingSize() const noexcept { return sysex.size() + (size_t) have; }

private:
    void pushByte (std::uint8_t byte, double timeStamp);
    /** False when the byte ended the SysEx without belonging to it (a status byte), to be read anew. */
    bool pushSysexByte (std::uint8_t byte, double timeStamp);
    void pushStatusByte (std::uint8_t byte, double timeStamp);
    void pushDataByte (std::uint8_t byte, double timeStamp);
    void deliver (const std::uint8_t* bytes, std::size_t size, double timeStamp);
    void dropSysex();

    juce::MidiInputCallback& callback;
    const std::size_t maximumSysex;

    std::vector<std::uint8_t> sysex;
    bool inSysex = false, skippingSysex = false;

    std::array<std::uint8_t, 3> message {};
    int have = 0, need = 0;
    std::uint8_t runningStatus = 0;
};

} // namespace midi
