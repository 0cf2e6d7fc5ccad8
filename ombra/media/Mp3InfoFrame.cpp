#include "ombra/media/Mp3InfoFrame.h"

#include <cstring>

namespace ombra
{

namespace mp3_info_frame
{
constexpr int id3HeaderBytes = 10;
constexpr int frameHeaderBytes = 4;
constexpr int crcBytes = 2;
constexpr juce::uint32 framesFlag = 1, bytesFlag = 2;
constexpr int id3v1Bytes = 128;

juce::uint32 bigEndian (const juce::uint8* bytes)
{
    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16) | ((juce::uint32) bytes[2] << 8) | bytes[3];
}

bool readExactly (juce::InputStream& stream, juce::int64 position, juce::uint8* destination, int count)
{
    return stream.setPosition (position) && stream.read (destination, count) == count;
}

/** Where the first frame starts: past an ID3v2 tag (whose size is stored seven bits a byte), or 0. */
juce::int64 audioStart (juce::InputStream& stream)
{
    juce::uint8 tag[id3HeaderBytes] = {};

    if (! readExactly (stream, 0, tag, id3HeaderBytes) || tag[0] != 'I' || tag[1] != 'D' || tag[2] != '3')
        return 0;

    juce::int64 size = 0;

    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (tag[i] & 0x7f);

    const bool hasFooter = (tag[5] & 0x10) != 0;
    return id3HeaderBytes + size + (hasFooter ? id3HeaderBytes : 0);
}
/** Whether the stream ends at the position, or with just an ID3v1 tag after it. */
bool endsAt (juce::InputStream& stream, juce::int64 position)
{
    const auto tail = stream.getTotalLength() - position;
    juce::uint8 tag[3] = {};

    return tail == 0
           || (tail == id3v1Bytes && readExactly (stream, position, tag, 3) && tag[0] == 'T' && tag[1] == 'A' && tag[2] == 'G');
}

struct FirstFrame
{
    juce::int64 tagPosition = 0;   // where an info frame's tag would be
    juce::int64 samplesPerFrame = 0;
};

/** The Layer III frame header at the position, or nothing. */
std::optional<FirstFrame> firstFrameAt (juce::InputStream& stream, juce::int64 position)
{
    juce::uint8 header[frameHeaderBytes] = {};

    if (! readExactly (stream, position, header, frameHeaderBytes) || header[0] != 0xff || (header[1] & 0xe0) != 0xe0)
        return std::nullopt;

    const int version = (header[1] >> 3) & 3;   // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5, 1: reserved
    const int layer = (header[1] >> 1) & 3;     // 1: Layer III
    const bool hasCrc = (header[1] & 1) == 0;
    const bool mono = ((header[3] >> 6) & 3) == 3;

    if (version == 1 || layer != 1)
        return std::nullopt;

    // The tag follows the side information, whose size depends on the version and channels.
    const bool mpeg1 = version == 3;
    const int sideInformation = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return FirstFrame { position + frameHeaderBytes + (hasCrc ? crcBytes : 0) + sideInformation, mpeg1 ? 1152 : 576 };
}
} // namespace mp3_info_frame

std::optional<Mp3InfoFrame> Mp3InfoFrame::readWhole (juce::InputStream& stream)
{
    using namespace mp3_info_frame;
    const auto start = audioStart (stream);
    const auto first = firstFrameAt (stream, start);
    juce::uint8 tag[16] = {};

    if (! first.has_value() || ! readExactly (stream, first->tagPosition, tag, 16))
        return std::nullopt;

    const bool named = std::memcmp (tag, "Xing", 4) == 0 || std::memcmp (tag, "Info", 4) == 0;
    const auto flags = bigEndian (tag + 4);

    if (! named || (flags & framesFlag) == 0 || (flags & bytesFlag) == 0)
        return std::nullopt;

    // The byte count includes the info frame itself.
    const auto frames = bigEndian (tag + 8);
    const auto streamBytes = bigEndian (tag + 12);

    if (frames == 0 || streamBytes == 0 || ! endsAt (stream, start + streamBytes))
        return std::nullopt;

    return Mp3InfoFrame { (juce::int64) frames, first->samplesPerFrame };
}

} // namespace ombra
