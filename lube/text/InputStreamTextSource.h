#pragma once

#include "base/core/Owned.h"
#include "lube/text/TextSource.h"

#include <array>
#include <cstdint>
#include <memory>

namespace lube
{

/** Decodes the UTF-8 bytes of an owned input stream. A malformed or truncated sequence reads as
    one U+FFFD and never takes a byte that could begin the next character; overlong forms,
    surrogates and codes above U+10FFFF are malformed.
    With compression 1 the stream is first unpacked as zlib data; with a buffer size above 0 it
    is then read through a buffer of that many bytes. A null stream reads as empty. */
class InputStreamTextSource : public TextSource
{
public:
    explicit InputStreamTextSource (core::Owned<juce::InputStream> stream, int compression = 0, int bufferSize = 0);

    unsigned int read() override;
    bool hasMore() override;

private:
    int peekByte();
    void skipByte() noexcept { ++bytesStart; }

    std::unique_ptr<juce::InputStream> stream;

    // Read ahead in blocks: decoding looks at a byte before taking it, and an unbuffered file
    // stream would otherwise cost one system call per byte.
    std::array<std::uint8_t, 1024> bytes;
    int bytesStart = 0, bytesEnd = 0;

    JUCE_LEAK_DETECTOR (InputStreamTextSource)
};

} // namespace lube
