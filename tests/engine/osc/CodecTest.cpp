/*
 * Checks the OSC encoder and decoder against the oscsend tool, hand-written bytes and round trips,
 * and the TCP framing against fixed headers. Valid packets are decoded and compared with the
 * messages they were made from, while damaged ones must come back as malformed. Bundles are built
 * with encodeBundle and then nested or altered byte by byte. The tests share no state, and only
 * the first needs an outside program.
 */
#include "engine/tempo/osc/Codec.h"
#include "engine/tempo/osc/TcpFraming.h"
#include "tests/engine/osc/OscBundles.h"

#include <gtest/gtest.h>

namespace osc_codec_test
{

using namespace osc;

// Takes the first stored byte of each int, the low one on a little-endian machine, so values
// belong in 0 to 255.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;

    for (auto v : values)
        block.append (&v, 1);

    return block;
}

// Returns the packet that oscsend writes to its standard output, or an empty block if the tool
// cannot be started.
juce::MemoryBlock runOscsend (const juce::StringArray& arguments)
{
    juce::ChildProcess oscsend;
    juce::StringArray command { "oscsend", "-" };
    command.addArray (arguments);

    if (! oscsend.start (command, juce::ChildProcess::wantStdOut))
        return {};

    juce::MemoryBlock output;

    // Read as raw chunks, because readAllProcessOutput() returns text and an OSC packet contains
    // zero bytes.
    for (char buffer[512];;)
    {
        const auto got = oscsend.readProcessOutput (buffer, sizeof (buffer));

        if (got <= 0)
            break;

        output.append (buffer, (size_t) got);
    }

    return output;
}

TEST (OscCodec, DecodesWhatTheReferenceToolEncodes)
{
    // The accented letter takes two bytes in UTF-8, so padding has to be counted in bytes: six, a
    // terminator and one more zero make eight.
    const auto packet = runOscsend ({ "/a/b", "ifs", "5", "0.5", juce::String::fromUTF8 ("h\xc3\xa9llo") });
    ASSERT_GT (packet.getSize(), 0u) << "oscsend (liblo-tools) is needed";

    const auto decoded = decodePacket (packet.getData(), packet.getSize());
    ASSERT_EQ (decoded.kind, DecodedPacket::message);

    const Message expected { "/a/b", { Argument::int32 (5), Argument::float32 (0.5f), Argument::string (juce::String::fromUTF8 ("h\xc3\xa9llo")) } };
    EXPECT_EQ (decoded.contents, expected);
    // Comparing the bytes as well tests the encoder on its own; a round trip would miss a mistake
    // that encoder and decoder share.
    EXPECT_EQ (encodeMessage (expected), packet);
}

TEST (OscCodec, RoundTripsEveryArgumentType)
{
    // The lengths sit at the padding edges: an empty string still takes four bytes, "abcd" takes
    // eight because of its terminator, and a blob of five bytes is padded to eight.
    const Message message { "/x", { Argument::int32 (-7), Argument::float32 (-0.25f), Argument::string (""), Argument::string ("abcd"),
                                    Argument::blob ({}), Argument::blob (bytes ({ 9, 8, 7, 6, 5 })) } };
    const auto packet = encodeMessage (message);
    EXPECT_EQ (packet.getSize() % 4, 0u);

    const auto decoded = decodePacket (packet.getData(), packet.getSize());
    ASSERT_EQ (decoded.kind, DecodedPacket::message);
    EXPECT_EQ (decoded.contents, message);
}

TEST (OscCodec, RefusesMalformedPackets)
{
    const auto valid = encodeMessage ({ "/ping", { Argument::string ("hello") } });

    auto withJunk = valid;
    // Four bytes keep the size a multiple of four, so alignment alone cannot give the junk away.
    // The explicit length is needed because the text is all zeros.
    withJunk.append ("\0\0\0\0", 4);

    // "hello" takes eight bytes with its padding; without the last four, "hell" is left with no
    // terminator.
    juce::MemoryBlock cut (valid.getData(), valid.getSize() - 4);

    struct Case
    {
        const char* name;
        juce::MemoryBlock packet;
    };

    // Every packet here is a multiple of four bytes long, so an alignment check alone cannot
    // refuse it. The huge blob's size is -4 if read as signed and almost 4 GiB if unsigned. The
    // overlong sequences spell a zero byte and a slash in more bytes than UTF-8 allows.
    const Case cases[] = {
        { "empty", {} },
        { "junk after the message", withJunk },
        { "cut short", cut },
        { "no slash", bytes ({ 'p', 0, 0, 0, ',', 0, 0, 0 }) },
        { "no type tags", bytes ({ '/', 'a', 0, 0 }) },
        { "tags without comma", bytes ({ '/', 'a', 0, 0, 'i', 0, 0, 0, 0, 0, 0, 1 }) },
        { "unknown tag", bytes ({ '/', 'a', 0, 0, ',', 'q', 0, 0, 0, 0, 0, 1 }) },
        // U+0169 and U+0166: their low bytes are 'i' and 'f'.
        { "non-ASCII tag ending like i", bytes ({ '/', 'a', 0, 0, ',', 0xC5, 0xA9, 0, 0, 0, 0, 1 }) },
        { "non-ASCII tag ending like f", bytes ({ '/', 'a', 0, 0, ',', 0xC5, 0xA6, 0, 0, 0, 0, 1 }) },
        { "missing argument", bytes ({ '/', 'a', 0, 0, ',', 'i', 0, 0 }) },
        { "unterminated address", bytes ({ '/', 'a', 'b', 'c' }) },
        { "overlong UTF-8 address", bytes ({ '/', 0xC0, 0x80, 0, ',', 0, 0, 0 }) },
        { "overlong UTF-8 string", bytes ({ '/', 'a', 0, 0, ',', 's', 0, 0, 0xE0, 0x80, 0xAF, 0 }) },
        { "huge blob", bytes ({ '/', 'a', 0, 0, ',', 'b', 0, 0, 0xFF, 0xFF, 0xFF, 0xFC, 1, 2, 3, 4 }) },
        { "blob past the end", bytes ({ '/', 'a', 0, 0, ',', 'b', 0, 0, 0, 0, 0, 5, 1, 2, 3, 4 }) },
    };

    for (auto& c : cases)
        EXPECT_EQ (decodePacket (c.packet.getData(), c.packet.getSize()).kind, DecodedPacket::malformed) << c.name;
}

TEST (OscCodec, UnpacksBundlesWithTheTimeTagOfTheBundleThatHoldsEachMessage)
{
    using osc_test::encodeBundle;
    const auto level = encodeMessage ({ "/Level", { Argument::float32 (0.25f) } });
    const auto on = encodeMessage ({ "/On", { Argument::int32 (1) } });
    const auto later = osc_test::timeTagAt (1'900'000'000'123);
    // The inner bundle sits between two messages of the outer one, so the last message shows
    // whether the outer time tag applies again afterwards.
    const auto packet = encodeBundle (Message::immediately, { level, encodeBundle (later, { on, level }), on });

    const auto decoded = decodePacket (packet.getData(), packet.getSize());
    ASSERT_EQ (decoded.kind, DecodedPacket::bundle);
    ASSERT_EQ (decoded.bundled.size(), 4u);
    EXPECT_EQ (decoded.bundled[0], (Message { "/Level", { Argument::float32 (0.25f) } }));
    EXPECT_EQ (decoded.bundled[1].address, "/On");
    EXPECT_EQ (decoded.bundled[2].address, "/Level");
    EXPECT_EQ (decoded.bundled[3].address, "/On");

    // An immediate message is due at 0. The later time must come back to the millisecond, 123
    // included, from the tag's binary fraction of a second.
    EXPECT_EQ (decoded.bundled[0].getDueTimeMs(), 0);
    EXPECT_EQ (decoded.bundled[1].getDueTimeMs(), 1'900'000'000'123);
    EXPECT_EQ (decoded.bundled[2].timeTag, later);
    EXPECT_EQ (decoded.bundled[3].getDueTimeMs(), 0);

    // A bundle without elements is valid, not malformed.
    const auto empty = encodeBundle (Message::immediately, {});
    EXPECT_EQ (decodePacket (empty.getData(), empty.getSize()).kind, DecodedPacket::bundle);
}

TEST (OscCodec, RefusesMalformedBundlesWhole)
{
    using osc_test::encodeBundle;
    const auto on = encodeMessage ({ "/On", { Argument::int32 (1) } });
    auto tooDeep = encodeBundle (Message::immediately, { on });

    // Starting from one bundle, the loop adds maxBundleDepth more around it, which makes one level
    // too many.
    for (int depth = 1; depth <= maxBundleDepth; ++depth)
        tooDeep = encodeBundle (Message::immediately, { tooDeep });

    auto sizePastTheEnd = encodeBundle (Message::immediately, { on });
    // The marker and the time tag take eight bytes each, so bytes 16 to 19 hold the element's
    // big-endian size and 19 is its low byte. The message has 12 bytes: 16 reaches past the end,
    // and 11 below is not a multiple of four.
    static_cast<char*> (sizePastTheEnd.getData())[19] += 4;
    auto unalignedSize = encodeBundle (Message::immediately, { on });
    static_cast<char*> (unalignedSize.getData())[19] -= 1;

    struct Case
    {
        const char* name;
        juce::MemoryBlock packet;
    };

    // The first packet has only four of the time tag's eight bytes.
    const Case cases[] = {
        { "no time tag", juce::MemoryBlock ("#bundle\0\0\0\0\1", 12) },
        { "an element that is no message", encodeBundle (Message::immediately, { on, bytes ({ '/', 'x', 0, 0, ',', 'q', 0, 0 }) }) },
        { "an empty element", encodeBundle (Message::immediately, { on, {} }) },
        { "an element past the end", sizePastTheEnd },
        { "an element size not a multiple of four", unalignedSize },
        { "a size word cut short", [&] { auto b = encodeBundle (Message::immediately, { on }); b.append ("\0\0", 2); return b; }() },
        { "bundles nested too deep", tooDeep },
    };

    for (const auto& c : cases)
    {
        const auto decoded = decodePacket (c.packet.getData(), c.packet.getSize());
        EXPECT_EQ (decoded.kind, DecodedPacket::malformed) << c.name;
        // Some packets start with a valid message, yet nothing may be handed out from a bundle
        // that fails later on.
        EXPECT_TRUE (decoded.bundled.empty()) << c.name;
    }
}

TEST (OscTcpFraming, FramesWithMarkerAndLittleEndianLength)
{
    const auto payload = encodeMessage ({ "/ping", { Argument::string ("x") } });
    const auto frame = TcpFraming::frame (payload);

    // The header is four bytes of marker and four of payload length.
    ASSERT_EQ (frame.getSize(), payload.getSize() + 8);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (frame.getData()), 0xF2B49E2Cu);
    EXPECT_EQ (TcpFraming::readHeader (frame.getData()), (std::uint32_t) payload.getSize());
}

TEST (OscTcpFraming, RefusesWrongMarkersAndHugeLengths)
{
    // Read as little-endian, the length bytes 0, 0, 0, 0x80 are 0x80000000, which would be
    // negative as a signed 32-bit number.
    EXPECT_FALSE (TcpFraming::readHeader (bytes ({ 0x2C, 0x9E, 0xB4, 0xF2, 0, 0, 0, 0x80 }).getData()).has_value()) << "2 GiB";
    EXPECT_FALSE (TcpFraming::readHeader (bytes ({ 0x2C, 0x9E, 0xB4, 0xF2, 0xFF, 0xFF, 0xFF, 0xFF }).getData()).has_value());
    // Only the marker's first byte is off; the length of 4 is acceptable.
    EXPECT_FALSE (TcpFraming::readHeader (bytes ({ 0x2D, 0x9E, 0xB4, 0xF2, 4, 0, 0, 0 }).getData()).has_value()) << "marker";
    // The limit itself is still accepted: 0x00100000 is 1048576 bytes.
    EXPECT_EQ (TcpFraming::readHeader (bytes ({ 0x2C, 0x9E, 0xB4, 0xF2, 0, 0, 0x10, 0 }).getData()), TcpFraming::maxPayloadBytes);
}

} // namespace osc_codec_test
