/*
 * Turns pad hits and releases into the bytes of a MIDI file and back. Reading checks the header,
 * then walks the chunks one after another: the first track supplies the events, later tracks are
 * walked only for their end time, and the result is sorted by time. Writing builds the track's
 * bytes first, because the chunk header in front of them states their size. Both directions share
 * one pad-to-note mapping and one tick rate, so a written sequence reads back with its times
 * rounded to whole ticks.
 */
#include "engine/session/PadSequenceFile.h"

#include <algorithm>
#include <cmath>

namespace marlowfen_engine
{

namespace
{

constexpr int fileTicksPerBeat = 500;
// 28 bits, the most that four variable-length bytes of seven bits each can hold.
constexpr std::uint32_t maxDelta = 0x0fffffff;
constexpr int sequenceChannel = 1; // channel 2, counted from 0 in the status byte

/** Bounded reading of big-endian fields and variable-length numbers; a read past the end fails. */
class ByteReader
{
public:
    // The bytes are borrowed and must outlive the reader. A copy has its own position, so a track
    // can be walked without moving the file's reader.
    ByteReader (const std::uint8_t* d, std::size_t n) noexcept : data (d), size (n) {}

    bool atEnd() const noexcept { return pos >= size; }
    std::size_t remaining() const noexcept { return size - pos; }
    const std::uint8_t* here() const noexcept { return data + pos; }

    bool byte (std::uint8_t& out) noexcept
    {
        if (atEnd())
            return false;

        out = data[pos++];
        return true;
    }

    bool bigEndian (int bytes, std::uint32_t& out) noexcept
    {
        out = 0;
        for (int i = 0; i < bytes; ++i)
        {
            std::uint8_t b;
            if (! byte (b))
                return false;
            out = (out << 8) | b;
        }
        return true;
    }

    /** At most four bytes, as the format allows. */
    bool variableLength (std::uint32_t& out) noexcept
    {
        out = 0;
        for (int i = 0; i < 4; ++i)
        {
            std::uint8_t b;
            if (! byte (b))
                return false;
            // Seven bits per byte, highest group first: 0x83 0x74 gives 3 * 128 + 116 = 500. A
            // fourth byte that still has its top bit set makes the read fail.
            out = (out << 7) | (b & 0x7fu);
            if ((b & 0x80u) == 0)
                return true;
        }
        return false;
    }

    bool skip (std::uint32_t bytes) noexcept
    {
        // Compared with what remains rather than by adding to pos, so a huge length cannot
        // overflow. pos never passes size, which keeps remaining() from wrapping round.
        if (bytes > remaining())
            return false;

        pos += bytes;
        return true;
    }

private:
    const std::uint8_t* data;
    std::size_t size, pos = 0;
};

/** Walks one track's events; the sequence is filled only for the first track. Returns the time of the
    track's last event (its end-of-track event included) in file ticks. */
double readTrack (ByteReader track, double scale, PadSequence* into, bool& sawEnd)
{
    // Time stays in file ticks and is scaled only when stored, so the caller has to scale the
    // returned value itself.
    double time = 0.0;
    std::uint8_t runningStatus = 0;

    while (! track.atEnd())
    {
        std::uint32_t delta;
        std::uint8_t first;
        if (! track.variableLength (delta) || ! track.byte (first))
            break;

        time += delta;
        std::uint8_t status = first;
        std::uint8_t data1 = 0;

        if (first < 0x80)
        {
            // Running status: the byte read is the first data byte of the last channel message.
            if (runningStatus == 0)
                break;
            status = runningStatus;
            data1 = first;
        }
        else if (first >= 0xf0)
        {
            if (first == 0xff)
            {
                std::uint8_t type;
                std::uint32_t length;
                if (! track.byte (type) || ! track.variableLength (length) || ! track.skip (length))
                    break;
                if (type == 0x2f)
                {
                    // Only an end-of-track event sets the length here; a track that breaks off
                    // leaves sawEnd false and the caller falls back to the latest time reached.
                    sawEnd = true;
                    if (into != nullptr)
                        into->lengthTicks = time * scale;
                    break;
                }
                continue;
            }

            std::uint32_t length;
            if ((first != 0xf0 && first != 0xf7) || ! track.variableLength (length) || ! track.skip (length))
                break;
            continue;
        }
        else
        {
            runningStatus = status;
            if (! track.byte (data1))
                break;
        }

        // Data bytes are consumed even for messages that are then ignored, or the next delta would
        // be read from the wrong place. Program change (0xc0) and channel pressure (0xd0) carry
        // one byte, the other channel messages two.
        const int kind = status & 0xf0;
        const bool oneDataByte = kind == 0xc0 || kind == 0xd0;
        std::uint8_t data2 = 0;
        if (! oneDataByte && ! track.byte (data2))
            break;

        if (into == nullptr || (kind != 0x90 && kind != 0x80) || (status & 0x0f) != sequenceChannel)
            continue;

        const int pad = PadSequenceFile::padForNote (data1 & 0x7f);
        if (pad < 0)
            continue;

        PadSequenceEvent event;
        // A note-on with velocity 0 counts as a release, as is usual in MIDI.
        event.isOff = (kind == 0x90 && data2 > 0) ? 0 : 1;
        event.padIndex = pad;
        event.timeTicks = time * scale;
        into->events.push_back (event);
    }

    return time;
}

void appendBigEndian (juce::MemoryOutputStream& out, std::uint32_t value, int bytes)
{
    for (int i = bytes; --i >= 0;)
        out.writeByte ((char) ((value >> (8 * i)) & 0xff));
}

void appendVariableLength (juce::MemoryOutputStream& out, std::uint32_t value)
{
    std::uint8_t bytes[4];
    int count = 0;
    // Groups are collected lowest first and written in reverse, with the top bit on all but the
    // last: 500 becomes 0x83 0x74. The loop runs at least once, so 0 still writes one byte. Four
    // slots are enough only for values up to maxDelta.
    do
    {
        bytes[count++] = (std::uint8_t) (value & 0x7f);
        value >>= 7;
    } while (value != 0);

    while (--count >= 0)
        out.writeByte ((char) (bytes[count] | (count > 0 ? 0x80 : 0)));
}

/** Whole ticks from 0 up to the largest single delta (days of music), so that no delta is cut; times
    that are no number or negative are written at the start. */
std::uint32_t fileTick (double ticks) noexcept
{
    if (! (ticks > 0.0) || ! std::isfinite (ticks))
        return 0;

    return (std::uint32_t) std::llround (std::min (ticks, (double) maxDelta));
}

} // namespace

int PadSequenceFile::noteForPad (int padIndex) noexcept
{
    if (padIndex < 0 || padIndex >= padCount)
        return -1;

    // Pad 37 gives 12 + 7 * 10 + 3 = 85; padForNote takes 85 - 12 = 73 back to 3 * 10 + 7 = 37.
    return firstNote + (padIndex % 10) * 10 + padIndex / 10;
}

int PadSequenceFile::padForNote (int note) noexcept
{
    // Notes above 111 would fold back onto pads 10 and 11: they carry no pad.
    if (note < firstNote || note >= firstNote + padCount)
        return -1;

    const int n = note - firstNote;
    return (n % 10) * 10 + n / 10;
}

std::optional<PadSequence> PadSequenceFile::read (const void* data, std::size_t size)
{
    if (data == nullptr || size > (std::size_t) maxFileBytes)
        return std::nullopt;

    ByteReader file (static_cast<const std::uint8_t*> (data), size);
    std::uint32_t tag, headerLength, format, trackCount, division;

    // The format and track count are read only to move past them. A header longer than six bytes
    // has its extra bytes skipped.
    if (! file.bigEndian (4, tag) || tag != 0x4d546864 /* MThd */ || ! file.bigEndian (4, headerLength)
        || headerLength < 6 || ! file.bigEndian (2, format) || ! file.bigEndian (2, trackCount)
        || ! file.bigEndian (2, division) || ! file.skip (headerLength - 6))
        return std::nullopt;

    // Frame-based (negative) and zero time formats have no beat to scale from.
    const auto ticksPerBeat = (std::int16_t) division;
    if (ticksPerBeat <= 0)
        return std::nullopt;

    // With 480 ticks a beat the scale is 500 / 480, so an event at tick 960 lands at 1000.
    const double scale = ticksPerBeat == fileTicksPerBeat ? 1.0 : (double) fileTicksPerBeat / ticksPerBeat;
    PadSequence sequence (0.0);
    bool hasTrack = false, firstEnded = false;
    double latest = 0.0;

    while (file.remaining() >= 8)
    {
        std::uint32_t chunkLength;
        // The loop condition guarantees these eight bytes, so the results need no check.
        file.bigEndian (4, tag);
        file.bigEndian (4, chunkLength);

        // A chunk cut short by the file's end keeps what it holds.
        const auto length = (std::size_t) std::min<std::uint64_t> (chunkLength, file.remaining());
        const ByteReader chunk (file.here(), length);
        file.skip ((std::uint32_t) length);

        if (tag != 0x4d54726b /* MTrk */)
            continue;

        bool sawEnd = false;
        latest = std::max (latest, readTrack (chunk, scale, hasTrack ? nullptr : &sequence, sawEnd));
        if (! hasTrack)
            firstEnded = sawEnd;
        hasTrack = true;
    }

    if (! hasTrack)
        return std::nullopt;

    // Without an end event in the first track, the length is the latest time reached in any track,
    // the first included.
    if (! firstEnded)
        sequence.lengthTicks = latest * scale;

    // Hits sort before releases at equal times because isOff is 0 for a hit; events equal in both
    // keep their file order.
    std::stable_sort (sequence.events.begin(), sequence.events.end(), [] (const auto& a, const auto& b)
    {
        return a.timeTicks != b.timeTicks ? a.timeTicks < b.timeTicks : a.isOff < b.isOff;
    });

    return sequence;
}

std::optional<PadSequence> PadSequenceFile::load (const juce::File& file)
{
    // The size is checked before loading so that an oversized file is never brought into memory.
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return std::nullopt;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return std::nullopt;

    return read (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock PadSequenceFile::write (const PadSequence& sequence)
{
    juce::MemoryOutputStream track;
    std::uint32_t last = 0;

    for (const auto& event : sequence.events)
    {
        const int note = noteForPad (event.padIndex);
        if (note < 0)
            continue;

        // Out-of-order times keep their order in the file, at the time reached so far.
        const auto tick = std::max (last, fileTick (event.timeTicks));
        appendVariableLength (track, tick - last);
        last = tick;
        track.writeByte ((char) ((event.isOff != 0 ? 0x80 : 0x90) | sequenceChannel));
        track.writeByte ((char) note);
        track.writeByte ((char) (event.isOff != 0 ? 0 : 127));
    }

    // A length shorter than the last event is stretched to that event's time.
    const auto end = std::max (last, fileTick (sequence.lengthTicks));
    appendVariableLength (track, end - last);
    track.writeByte ((char) 0xff);
    track.writeByte ((char) 0x2f);
    track.writeByte (0);

    juce::MemoryOutputStream out;
    out.write ("MThd", 4);
    // Header fields in order: six bytes follow, format 1, one track, 500 ticks per beat.
    appendBigEndian (out, 6, 4);
    appendBigEndian (out, 1, 2);
    appendBigEndian (out, 1, 2);
    appendBigEndian (out, fileTicksPerBeat, 2);
    out.write ("MTrk", 4);
    appendBigEndian (out, (std::uint32_t) track.getDataSize(), 4);
    out.write (track.getData(), track.getDataSize());
    return out.getMemoryBlock();
}

bool PadSequenceFile::save (const juce::File& file, const PadSequence& sequence)
{
    const auto bytes = write (sequence);
    // JUCE writes to a temporary file and then swaps it in, so a failed write does not leave a
    // half-written sequence in the target.
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

} // namespace marlowfen_engine
