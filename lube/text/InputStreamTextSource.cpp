#include "lube/text/InputStreamTextSource.h"

namespace lube
{

namespace detail_input_stream_text_source
{

constexpr unsigned int replacementCharacter = 0xfffd;

juce::InputStream* wrap (juce::InputStream* stream, int compression, int bufferSize)
{
    if (stream == nullptr)
        return nullptr;

    if (compression == 1)
        stream = new juce::GZIPDecompressorInputStream (stream, true, juce::GZIPDecompressorInputStream::zlibFormat);

    if (bufferSize > 0)
        stream = new juce::BufferedInputStream (stream, bufferSize, true);

    return stream;
}

} // namespace detail_input_stream_text_source

InputStreamTextSource::InputStreamTextSource (core::Owned<juce::InputStream> s, int compression, int bufferSize)
    : stream (detail_input_stream_text_source::wrap (s.release(), compression, bufferSize))
{
}

int InputStreamTextSource::peekByte()
{
    if (bytesStart == bytesEnd && stream != nullptr)
    {
        bytesStart = 0;
        // A failed or corrupt stream may claim more input yet give none: that is the end too.
        bytesEnd = juce::jmax (0, stream->read (bytes.data(), (int) bytes.size()));
    }

    return bytesStart < bytesEnd ? bytes[(size_t) bytesStart] : -1;
}

bool InputStreamTextSource::hasMore()
{
    return peekByte() >= 0;
}

unsigned int InputStreamTextSource::read()
{
    using detail_input_stream_text_source::replacementCharacter;

    const auto lead = peekByte();

    if (lead < 0)
        return replacementCharacter;   // read past the end: not called by a well-behaved reader

    skipByte();

    if (lead < 0x80)
        return (unsigned int) lead;

    // Well-formed sequences only (Unicode's table of them): the lead byte fixes the number of
    // continuation bytes and the range of the first one, which rules out overlong forms,
    // surrogates and codes beyond U+10FFFF.
    int count = 0, low = 0x80, high = 0xbf;
    unsigned int value = 0;

    if (lead >= 0xc2 && lead <= 0xdf)      { count = 1; value = (unsigned int) lead & 0x1f; }
    else if (lead >= 0xe0 && lead <= 0xef) { count = 2; value = (unsigned int) lead & 0x0f;
                                             if (lead == 0xe0) low = 0xa0;
                                             if (lead == 0xed) high = 0x9f; }
    else if (lead >= 0xf0 && lead <= 0xf4) { count = 3; value = (unsigned int) lead & 0x07;
                                             if (lead == 0xf0) low = 0x90;
                                             if (lead == 0xf4) high = 0x8f; }
    else                                   return replacementCharacter;

    for (int i = 0; i < count; ++i)
    {
        const auto next = peekByte();

        // The offending byte stays unread: it may begin the next character.
        if (next < low || next > high)
            return replacementCharacter;

        skipByte();
        value = (value << 6) | ((unsigned int) next & 0x3f);
        low = 0x80;
        high = 0xbf;
    }

    return value;
}

} // namespace lube
