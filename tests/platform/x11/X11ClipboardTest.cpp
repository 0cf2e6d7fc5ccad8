#include "platform/x11/X11Clipboard.h"
#include "tests/support/X11SelectionOwner.h"

#include <gtest/gtest.h>

using platform::ClipboardBytes;
using platform::readClipboardBytes;
using test_support::X11SelectionOwner;

namespace
{

std::string pattern (std::size_t size)
{
    std::string bytes (size, '\0');

    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = (char) ('a' + (i * 7) % 26);

    return bytes;
}

} // namespace

TEST (X11Clipboard, ReadsAnotherProgramsBytesUntouched)
{
    const struct
    {
        const char* what;
        std::string bytes, type;
        std::size_t piece;
        ClipboardBytes::Kind kind;
    } cases[] = {
        { "plain UTF-8", "Cue \xc3\xa9t\xc3\xa9", "UTF8_STRING", 0, ClipboardBytes::Kind::utf8 },
        // Malformed bytes come back as sent: deciding what they mean is the text layer's job.
        { "overlong and cut forms", std::string ("a\xc0\x80" "b\xe2\x82", 6), "UTF8_STRING", 0, ClipboardBytes::Kind::utf8 },
        { "zero bytes inside", std::string ("a\0b", 3), "UTF8_STRING", 0, ClipboardBytes::Kind::utf8 },
        { "legacy STRING only", "caf\xe9", "STRING", 0, ClipboardBytes::Kind::latin1 },
        { "incremental, many pieces", pattern (300000), "UTF8_STRING", 65536, ClipboardBytes::Kind::utf8 },
        { "a megabyte in one property", pattern (1 << 20), "UTF8_STRING", 0, ClipboardBytes::Kind::utf8 },
    };

    for (const auto& c : cases)
    {
        X11SelectionOwner owner (c.bytes, c.type, c.piece);
        ASSERT_TRUE (owner.owns()) << c.what;

        const auto read = readClipboardBytes (5000);
        EXPECT_EQ (read.kind, c.kind) << c.what;
        EXPECT_TRUE (read.bytes == c.bytes) << c.what << ": " << read.bytes.size() << " bytes of " << c.bytes.size();
    }
}

TEST (X11Clipboard, GivesNothingWhenThereIsNothingToTake)
{
    {
        X11SelectionOwner gone ("left behind", "UTF8_STRING");
        ASSERT_TRUE (gone.owns());
    }

    EXPECT_EQ (readClipboardBytes (2000).kind, ClipboardBytes::Kind::none) << "an owner that closed leaves no selection";

    X11SelectionOwner images ("\x89PNG", "image/png");
    ASSERT_TRUE (images.owns());
    EXPECT_EQ (readClipboardBytes (2000).kind, ClipboardBytes::Kind::none) << "an owner without a text form";
}

TEST (X11Clipboard, RefusesMoreThanTheLimitWholeOrInPieces)
{
    for (const auto piece : { std::size_t (0), std::size_t (4096) })
    {
        X11SelectionOwner owner (pattern (100000), "UTF8_STRING", piece);
        ASSERT_TRUE (owner.owns());
        const auto read = readClipboardBytes (5000, 50000);
        EXPECT_EQ (read.kind, ClipboardBytes::Kind::tooLarge) << "piece " << piece;
        EXPECT_TRUE (read.bytes.empty());
    }
}
