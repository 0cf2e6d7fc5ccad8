/*
 * Checks the opening, timing and decoding of animated WebP files, and that the media probe gives
 * the same answer for the same bytes. ffmpeg makes one small animation and one still picture for
 * the whole suite; each test loads a copy of the bytes and patches chunk fields directly to get
 * the timing, canvas size or damage it needs. The patching helpers find their place by walking the
 * RIFF chunks, and those that change a length also rewrite the sizes around it, so that a file is
 * refused for the intended reason and not for a stale size.
 */
#include "MediaFixtures.h"

#include "ombra/media/MediaProbe.h"
#include "ombra/media/WebpAnimation.h"

#include <gtest/gtest.h>

#include <functional>

namespace webp_animation_test
{

using media::WebpAnimation;

/** The RIFF chunks of a WebP file, where each one's header starts and how long its payload is;
    the frames are the ANMF chunks. */
struct Chunk
{
    // The offset is that of the tag, so the payload starts at at + 8. The size is the declared
    // one, without the pad byte.
    size_t at = 0, size = 0;
    juce::String tag;
};

std::vector<Chunk> chunksOf (const juce::MemoryBlock& file)
{
    std::vector<Chunk> chunks;
    const auto* bytes = static_cast<const std::uint8_t*> (file.getData());
    // The first 12 bytes are "RIFF", the file size and "WEBP". Only a chunk's header has to fit in
    // the file, so in a shortened file the last entry's payload may reach past the end. Chunks
    // nested inside a frame are not listed.
    for (size_t at = 12; at + 8 <= file.getSize();)
    {
        const auto size = (size_t) bytes[at + 4] | (size_t) bytes[at + 5] << 8 | (size_t) bytes[at + 6] << 16 | (size_t) bytes[at + 7] << 24;
        chunks.push_back ({ at, size, juce::String ((const char*) bytes + at, 4) });
        // Payloads are padded to an even length and the pad byte is not counted in the size: a
        // size of 7 moves on by 8 + 7 + 1 = 16.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

// Overwrites in place, lowest byte first, and never grows the block, so the bytes must already
// exist. With 3 bytes, 1000 becomes e8 03 00; higher bits of the value are dropped.
void put (juce::MemoryBlock& file, size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        file[at + (size_t) i] = (char) ((value >> (8 * i)) & 0xff);
}

Chunk firstOf (const juce::MemoryBlock& file, const char* tag)
{
    const auto chunks = chunksOf (file);
    const auto found = std::find_if (chunks.begin(), chunks.end(), [tag] (const Chunk& c) { return c.tag == tag; });
    // An absent tag gives a chunk at offset 0 with an empty tag. The callers that add offsets to
    // it therefore need files that do have the chunk.
    return found != chunks.end() ? *found : Chunk();
}

/** Sets each frame's time (the 24 bits after its offsets and size). */
void setFrameTimes (juce::MemoryBlock& file, const std::vector<int>& ms)
{
    // Counts frames only, not chunks. Frames beyond the end of ms keep the time they had.
    size_t frame = 0;
    for (const auto& chunk : chunksOf (file))
        if (chunk.tag == "ANMF" && frame < ms.size())
            put (file, chunk.at + 8 + 12, (std::uint32_t) ms[frame++], 3);
}

void setCanvas (juce::MemoryBlock& file, int width, int height)
{
    // The VP8X payload is four bytes of flags and reserved space, then width and height in three
    // bytes each, stored less one: 3840 is written as 3839. The frames keep their 48x32 size; only
    // the declared canvas changes.
    const auto header = firstOf (file, "VP8X");
    put (file, header.at + 8 + 4, (std::uint32_t) width - 1, 3);
    put (file, header.at + 8 + 7, (std::uint32_t) height - 1, 3);
}

/** Appends copies of the last frame, the RIFF size following. */
void addFrames (juce::MemoryBlock& file, int copies)
{
    const auto chunks = chunksOf (file);
    // The last chunk has to be a frame, since it is copied whatever its tag is.
    const auto& last = chunks.back();
    // Taken as a separate copy, pad byte included, because appending to the file may move its
    // memory.
    const juce::MemoryBlock frame (file.begin() + last.at, 8 + last.size + (last.size & 1));
    for (int i = 0; i < copies; ++i)
        file.append (frame.getData(), frame.getSize());
    put (file, 4, (std::uint32_t) file.getSize() - 8, 4);
}

/** Cuts the frame's picture (the chunk inside its ANMF chunk) to its first bytes, the sizes
    around following: its header still reads, its pixels cannot be decoded. */
void cutFramePicture (juce::MemoryBlock& file, int frame, size_t keep)
{
    int seen = 0;
    // The count goes up only on ANMF chunks, as the tag is tested first, so frame is a zero-based
    // frame number.
    for (const auto& chunk : chunksOf (file))
        if (chunk.tag == "ANMF" && seen++ == frame)
        {
            // An ANMF payload begins with 16 bytes of position, size, time and flags; the
            // picture's own chunk follows them.
            const auto picture = chunk.at + 8 + 16;
            // Everything up to the kept bytes is copied, so keep must not exceed the picture's
            // payload.
            juce::MemoryBlock changed (file.getData(), picture + 8 + keep);
            put (changed, picture + 4, (std::uint32_t) keep, 4);
            if (keep % 2 != 0)
                changed.append ("", 1);
            // Written after the padding, because the frame's size includes the inner pad byte.
            // With keep = 7 the picture takes 8 + 7 + 1 = 16 bytes, and the frame's size becomes
            // 16 + 16 = 32.
            put (changed, chunk.at + 4, (std::uint32_t) (changed.getSize() - chunk.at - 8), 4);
            changed.append (file.begin() + chunk.at + 8 + chunk.size + (chunk.size & 1),
                            file.getSize() - (chunk.at + 8 + chunk.size + (chunk.size & 1)));
            put (changed, 4, (std::uint32_t) changed.getSize() - 8, 4);
            file = changed;
            // The remaining chunk offsets belong to the old bytes, so the walk must end here.
            return;
        }
}

/** Six frames, frame n a picture of grey level 20 n, made by ffmpeg's WebP animation encoder. */
class WebpAnimationTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One folder serves all the tests of the suite, so they work on copies of the bytes and
        // write their changed files under other names.
        folder = new media_fixtures::MediaFolder();
        // 0.6 seconds at 10 frames a second gives the six frames, with grey levels 0, 20, 40, 60,
        // 80 and 100. Lossless coding keeps those levels, so a decoded pixel tells which frame it
        // came from.
        ASSERT_TRUE (folder->run ("ffmpeg -v error -y -f lavfi -i color=black:s=48x32:r=10:d=0.6,format=gray,geq=lum='N*20' "
                                  "-c:v libwebp_anim -lossless 1 -loop 0 @levels.webp"))
            << "ffmpeg with libwebp is needed to make the animation";
        ASSERT_TRUE (folder->run ("ffmpeg -v error -y -f lavfi -i color=black:s=48x32 -frames:v 1 -lossless 1 @still.webp"));
    }

    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static juce::MemoryBlock bytesOf (const juce::String& name)
    {
        juce::MemoryBlock bytes;
        folder->file (name).loadFileAsData (bytes);
        return bytes;
    }

    static std::unique_ptr<WebpAnimation> openBytes (juce::MemoryBlock bytes)
    {
        juce::String problem;
        auto animation = WebpAnimation::open (std::move (bytes), problem);
        // Holds for each file opened this way: a null result comes with a problem, and a result
        // comes without one.
        EXPECT_EQ (animation == nullptr, problem.isNotEmpty()) << problem;
        return animation;
    }

    static media_fixtures::MediaFolder* folder;
};

media_fixtures::MediaFolder* WebpAnimationTest::folder = nullptr;

TEST_F (WebpAnimationTest, FramesLastTheirOwnTimesAndTooShortOnesATenthOfASecondAsBrowsersShowThem)
{
    auto bytes = bytesOf ("levels.webp");
    // Times of 10 ms or less count as 100 ms, while 11 ms is kept. The six frames thus last 100,
    // 300, 100, 100, 11 and 1000 ms, which gives the starts below and a total of 1611 ms.
    setFrameTimes (bytes, { 100, 300, 0, 10, 11, 1000 });
    // The ANIM payload holds a four-byte background colour, then the loop count in two bytes.
    put (bytes, firstOf (bytes, "ANIM").at + 8 + 4, 3, 2);
    const auto animation = openBytes (bytes);
    ASSERT_NE (animation, nullptr);

    EXPECT_EQ (48, animation->getWidth());
    EXPECT_EQ (32, animation->getHeight());
    EXPECT_EQ (3, animation->getLoopCount());
    ASSERT_EQ (6, animation->getNumFrames());
    const double starts[] = { 0, 100, 400, 500, 600, 611 };
    for (int frame = 0; frame < 6; ++frame)
        EXPECT_EQ (starts[frame], animation->getStartMs (frame)) << frame;
    EXPECT_EQ (1611.0, animation->getDurationMs());
    EXPECT_EQ (1611.0, animation->getEndMs (5));
    // Taken after the replacement of too short times; otherwise it would be 0.
    EXPECT_EQ (11.0, animation->getShortestFrameMs());

    struct At { double ms; int frame; };
    // A frame owns its start but not its end: 99.9 is still frame 0 and 100 is frame 1. Times
    // before the start give the first frame and times past the end the last one; nothing wraps
    // round, although the file asks for three loops.
    for (const auto& at : { At { -5, 0 }, At { 0, 0 }, At { 99.9, 0 }, At { 100, 1 }, At { 399.5, 1 }, At { 400, 2 },
                            At { 610.9, 4 }, At { 611, 5 }, At { 1610, 5 }, At { 1e9, 5 } })
        EXPECT_EQ (at.frame, animation->frameAt (at.ms)) << at.ms;

    // The import and the pad see a clip of the animation's own length.
    juce::FileOutputStream (folder->file ("timed.webp")).write (bytes.getData(), bytes.getSize());
    const auto probe = media::MediaProbe::of (folder->file ("timed.webp"));
    EXPECT_TRUE (probe.playable) << probe.problem;
    EXPECT_EQ (core::MediaKind::video, probe.getKind());
    EXPECT_FALSE (probe.hasSound);
    // The length of a single pass: the loop count of 3 does not multiply it.
    EXPECT_NEAR (1.611, probe.seconds, 1e-9);
    EXPECT_EQ (48, probe.width);
    EXPECT_EQ (32, probe.height);
}

TEST_F (WebpAnimationTest, FramesDecodeInOrderAndFromTheFirstAgainWhenTheWantedOneLiesBehind)
{
    const auto animation = openBytes (bytesOf ("levels.webp"));
    ASSERT_NE (animation, nullptr);
    // Opening decodes no picture yet.
    EXPECT_EQ (-1, animation->getDecodedFrame());
    EXPECT_EQ (nullptr, animation->getCanvas());

    const auto levelOf = [&animation] (int frame) {
        const auto* canvas = animation->decodeUpTo (frame);
        // The middle pixel's green, alpha opaque: the picture has no transparency.
        const auto* pixel = canvas != nullptr ? canvas + ((size_t) 16 * 48 + 24) * 4 : nullptr;
        return pixel != nullptr && pixel[3] == 255 ? (int) pixel[1] : -1;
    };
    // The order covers single steps forward, a jump over frames (2 to 5), returns to earlier
    // frames (5 to 2, 2 to 0) and the same frame asked for twice.
    for (int frame : { 0, 1, 2, 5, 2, 0, 4, 4 })
    {
        EXPECT_NEAR (20 * frame, levelOf (frame), 1) << frame;
        // Relies on the line before, whose levelOf call did the decoding.
        EXPECT_EQ (frame, animation->getDecodedFrame());
    }
    EXPECT_EQ (nullptr, animation->decodeUpTo (6));
    EXPECT_EQ (nullptr, animation->decodeUpTo (-1));
}

// The pictures stop at one that cannot be decoded, and that one is not tried again.
TEST_F (WebpAnimationTest, AFrameWhosePixelsCannotBeDecodedEndsThePicturesThere)
{
    auto bytes = bytesOf ("levels.webp");
    // Frame 3 is the fourth one. Seven bytes keep the lossless picture's five-byte header and
    // leave only two bytes of pixel data.
    cutFramePicture (bytes, 3, 7);
    const auto animation = openBytes (bytes);
    ASSERT_NE (animation, nullptr) << "its header reads: it opens";
    // Decoding a good frame first gives the failure a canvas and a frame number to clear, which
    // the checks after it look for.
    EXPECT_NE (nullptr, animation->decodeUpTo (2));
    EXPECT_EQ (nullptr, animation->decodeUpTo (3));
    EXPECT_EQ (-1, animation->getDecodedFrame());
    EXPECT_EQ (nullptr, animation->getCanvas());
    EXPECT_EQ (nullptr, animation->decodeUpTo (5));
    // The failure does not spoil the frames before it: decoding starts again from the first and
    // reaches frame 1.
    ASSERT_NE (nullptr, animation->decodeUpTo (1));
    EXPECT_EQ (1, animation->getDecodedFrame());
}

// A file from outside that cannot be played says why, whatever its header declares: nothing
// is allocated for a canvas or a frame table beyond the bounds, nothing read past the bytes.
TEST_F (WebpAnimationTest, DamagedHugeAndEndlessFilesAreRefusedWithAWord)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> change;
        const char* problem; // a part of the word; empty when the file plays
    };
    // The minimum keeps setSize from growing a block that is already shorter than keep.
    const auto cut = [] (size_t keep) { return [keep] (juce::MemoryBlock& b) { b.setSize (std::min (keep, b.getSize())); }; };
    // Limits are tried from both sides: the file has six frames, so adding maxFrames - 6 reaches
    // the bound exactly and maxFrames - 5 passes it by one, just as 2160 lines are accepted and
    // 2161 are not. The cut and junk cases leave the RIFF size alone on purpose, since its
    // disagreement with the real length is what they test.
    const Case cases[] = {
        { "as made", [] (juce::MemoryBlock&) {}, "" },
        { "4K UHD canvas", [] (juce::MemoryBlock& b) { setCanvas (b, 3840, 2160); }, "" },
        { "most frames", [] (juce::MemoryBlock& b) { addFrames (b, WebpAnimation::maxFrames - 6); }, "" },
        { "cut in half", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() / 2); }, "cut short" },
        { "last byte missing", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 1); }, "cut short" },
        { "header only", cut (21), "cut short" },
        { "junk after the end", [] (juce::MemoryBlock& b) { b.append ("\0junk\xff", 6); }, "bytes after its end" },
        { "canvas of the format's largest", [] (juce::MemoryBlock& b) { setCanvas (b, 16384, 16384); }, "too large" },
        { "canvas a line over 4K", [] (juce::MemoryBlock& b) { setCanvas (b, 3840, 2161); }, "too large" },
        { "a frame too many", [] (juce::MemoryBlock& b) { addFrames (b, WebpAnimation::maxFrames - 5); }, "frames" },
        { "a frame's picture header broken",
          [] (juce::MemoryBlock& b) {
              const auto frames = chunksOf (b);
              // The count is checked first because stepping two on from the first frame would
              // otherwise run past the end of the list. The step also takes the frames to follow
              // each other directly.
              const auto third = std::count_if (frames.begin(), frames.end(), [] (const Chunk& c) { return c.tag == "ANMF"; }) >= 3
                                     ? std::find_if (frames.begin(), frames.end(), [] (const Chunk& c) { return c.tag == "ANMF"; }) + 2
                                     : frames.end();
              ASSERT_NE (third, frames.end());
              // Skips the frame chunk's header (8), the frame's own fields (16) and the picture
              // chunk's header (8). Unlike a picture with cut pixels, which still opens, a broken
              // signature is refused on opening.
              b[third->at + 8 + 16 + 8] = 0; // the first byte of its picture: VP8L's signature
          },
          "damaged" },
        { "lasts days", [] (juce::MemoryBlock& b) { addFrames (b, 10); setFrameTimes (b, std::vector<int> (16, 0xffffff)); }, "longer than a day" },
        { "no animation", [] (juce::MemoryBlock& b) { b = bytesOf ("still.webp"); }, "no animated WebP" },
        { "empty", cut (0), "no animated WebP" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = bytesOf ("levels.webp");
        c.change (bytes);
        juce::String problem;
        // Passed as a copy, not moved, because the same bytes are written to a file for the probe
        // below.
        const auto animation = WebpAnimation::open (bytes, problem);
        EXPECT_TRUE (problem.contains (c.problem)) << problem;
        EXPECT_EQ (juce::String (c.problem).isEmpty(), animation != nullptr) << problem;
        // Asking for the last frame makes the decoder go through all those before it, so a file
        // that opens must also decode to its end.
        if (animation != nullptr)
            EXPECT_NE (nullptr, animation->decodeUpTo (animation->getNumFrames() - 1));

        // The probe's word is the import's and the pad's.
        const auto file = folder->file ("changed.webp");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        const auto probe = media::MediaProbe::of (file);
        // The probe has to repeat the animation's word only for bytes recognised as an animation;
        // for others its answer is not compared.
        if (WebpAnimation::looksAnimated (bytes.getData(), bytes.getSize()))
        {
            EXPECT_EQ (animation != nullptr, probe.playable);
            EXPECT_EQ (problem, probe.problem);
        }
    }
}

TEST_F (WebpAnimationTest, AFileLargerThanTheBoundIsNotRead)
{
    auto bytes = bytesOf ("levels.webp");
    // One byte over the bound, with the added part filled with zeros.
    bytes.setSize ((size_t) WebpAnimation::maxFileBytes + 1, true);
    // The declared size follows the real one, so the file is not refused for a mismatch between
    // them.
    put (bytes, 4, (std::uint32_t) bytes.getSize() - 8, 4);
    const auto file = folder->file ("large.webp");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    juce::String problem;
    EXPECT_EQ (nullptr, WebpAnimation::open (file, problem));
    EXPECT_TRUE (problem.contains ("larger than")) << problem;
    const auto probe = media::MediaProbe::of (file);
    EXPECT_FALSE (probe.playable);
    EXPECT_EQ (problem, probe.problem);
}

} // namespace webp_animation_test
