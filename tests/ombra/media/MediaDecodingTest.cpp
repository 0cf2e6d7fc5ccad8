// Decoded samples of every supported kind of file against the command-line tools' own decode.
#include "MediaFixtures.h"

#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/media/SeekableUMCReader.h"

#include <gtest/gtest.h>

#include <tuple>

namespace media_decoding_test
{

using media_fixtures::Decoded;
using media_fixtures::MediaFolder;

// The two channels differ in pitch and level, so swapped or mixed channels show up as a
// difference. The expression holds no spaces because MediaFolder::run splits the command at each
// one. Four seconds at 44100 give 176400 samples, well past the farthest fixed read, which ends at
// 65530 + 40000 = 105530.
const char* const makeTone = "ffmpeg -v error -y -f lavfi -i aevalsrc=0.6*sin(2*PI*440*t)|0.4*sin(2*PI*1234*t):s=44100:d=4 "
                             "-c:a pcm_s16le @tone.wav";

struct Fixture
{
    const char* name;
    // The command that makes the file from @tone.wav, or null for tone.wav itself, which
    // SetUpTestSuite has already made.
    const char* make;
    // The container's edit list ends the track before the decoder's padding, which the tool still writes.
    bool trimsPadding = false;
};

const Fixture fixtures[] = {
    { "tone.wav", nullptr },
    { "tone.flac", "sox @tone.wav @tone.flac" },
    { "tone.ogg", "ffmpeg -v error -y -i @tone.wav -c:a libvorbis @tone.ogg" },
    { "tone.mp3", "lame --quiet @tone.wav @tone.mp3" },
    { "tone-untagged.mp3", "lame --quiet -t @tone.wav @tone-untagged.mp3" },
    { "tone.m4a", "ffmpeg -v error -y -i @tone.wav -c:a aac -b:a 160k @tone.m4a", true },
    { "clip.mp4", "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10:duration=4 -i @tone.wav -c:v mpeg4 "
                  "-c:a aac -shortest @clip.mp4", true },
};

// The extension alone picks the decoder. The format object is gone when this returns, so the
// reader has to live without it; the reader owns the stream. A null result means the file was
// refused, which the callers that look at the reader themselves assert on first.
std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    std::unique_ptr<juce::AudioFormat> format;

    if (file.hasFileExtension (".mp3"))
        format = std::make_unique<ombra::MP3AudioFormatMPG123>();
    else
        format = std::make_unique<media::SeekableUMCAudioFormat>();

    return std::unique_ptr<juce::AudioFormatReader> (format->createReaderFor (file.createInputStream().release(), true));
}

class MediaDecodingTest : public testing::TestWithParam<Fixture>
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<MediaFolder>();
        ASSERT_TRUE (folder->run (makeTone));
    }

    static void TearDownTestSuite() { folder.reset(); }

    // Runs before each test, so both tests of a file encode it and decode its reference anew. The
    // tone is already there from SetUpTestSuite.
    void SetUp() override
    {
        if (GetParam().make != nullptr)
        {
            ASSERT_TRUE (folder->run (GetParam().make)) << GetParam().make;
        }

        reference = folder->referenceDecode (GetParam().name);
        // Besides catching a failed reference decode, whose length is 0, this keeps the divisor in
        // the threaded test, length less 5000, well above zero.
        ASSERT_GT (reference.length(), 44100);
    }

    static inline std::unique_ptr<MediaFolder> folder;
    Decoded reference;
};

// Reads that continue each other, reads that jump back and forth, and reads over both edges.
const std::pair<juce::int64, int> reads[] = { { 0, 5000 },     { 5000, 3000 },  { 70000, 4096 }, { 12345, 4096 },
                                              { 3, 1000 },     { 100000, 8192 }, { 100000, 100 }, { -200, 1000 },
                                              { 65530, 40000 } };

TEST_P (MediaDecodingTest, MatchesTheReferenceAtEveryPositionAfterSeeks)
{
    auto reader = openReader (folder->file (GetParam().name));
    ASSERT_NE (reader, nullptr);
    // A trimmed track may differ from the reference by up to 2048 samples in length; in the other
    // files one sample too many or too few is an error.
    if (GetParam().trimsPadding)
        EXPECT_NEAR ((double) reader->lengthInSamples, (double) reference.length(), 2048.0);
    else
        EXPECT_EQ (reader->lengthInSamples, reference.length());
    EXPECT_EQ ((int) reader->numChannels, reference.channels);

    // One reader serves all the reads in this order, so decoder state left by one read can spoil
    // the next. The read at 12345 has to go back from 74096, and the one at -200 must give 200
    // silent samples before sample 0 of the file.
    for (auto [start, count] : reads)
    {
        bool ok = false;
        const auto read = media_fixtures::readAll (*reader, start, count, ok);
        EXPECT_TRUE (ok) << start;
        EXPECT_LE (media_fixtures::largestDifference (reference, read, start), 1e-4f) << "read from " << start;
    }

    bool ok = false;
    const auto pastEnd = media_fixtures::readAll (*reader, reader->lengthInSamples - 100, 400, ok);
    EXPECT_TRUE (ok);
    // Only the first 100 samples of this read lie inside the file. Zeroing the other 300 in a copy
    // and comparing the two shows that they were exactly zero already, with no tolerance.
    auto trailing = pastEnd;

    for (auto& channel : trailing.samples)
        std::fill (channel.begin() + 100, channel.end(), 0.0f);

    EXPECT_EQ (pastEnd.samples, trailing.samples) << "silence after the end";
    // The reference of a trimmed file may go on with sound where the reader has ended and gives
    // silence, so there only a difference above 1 fails.
    EXPECT_LE (media_fixtures::largestDifference (reference, pastEnd, reader->lengthInSamples - 100),
               GetParam().trimsPadding ? 1.0f : 1e-4f);
}

TEST_P (MediaDecodingTest, StreamedReaderSharedByThreadsMatchesTheReference)
{
    auto* streamed = new ombra::ExtendedStreamedAudioFormatReader (openReader (folder->file (GetParam().name)).release(), true);
    // The deleter hands the reader to the trasher instead of deleting it. It is declared before
    // the threads and they are joined below, so no read is running when it is disposed of.
    std::unique_ptr<ombra::ExtendedAudioFormatReader, void (*) (ombra::ExtendedAudioFormatReader*)> reader (
        streamed, [] (ombra::ExtendedAudioFormatReader* r) { ombra::MediaFormatTrasher::getInstance()->dispose (r); });
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> users;

    for (int u = 0; u < 4; ++u)
        users.emplace_back ([&, u]
        {
            for (int i = 0; i < 12; ++i)
            {
                // Scatters the threads over the file so that they keep pulling the shared reader
                // to different places: thread 1 in round 2 starts at 7919 + 30026 = 37945. The
                // reads are 3000, 3700, 4400 and 5100 samples long, depending on the thread.
                const auto start = (juce::int64) ((u * 7919 + i * 15013) % (int) (reference.length() - 5000));
                bool ok = false;
                const auto read = media_fixtures::readAll (*reader, start, 3000 + 700 * u, ok);

                if (! ok || media_fixtures::largestDifference (reference, read, start) > 1e-4f)
                    ++mismatches;
            }
        });

    // The joins come before the count is checked and before the locals that the threads hold by
    // reference go away.
    for (auto& user : users)
        user.join();

    EXPECT_EQ (mismatches.load(), 0);
}

/** Counts the reads that reach the file, each a system call. */
class CountingInputStream : public juce::InputStream
{
public:
    explicit CountingInputStream (std::unique_ptr<juce::InputStream> source) : inner (std::move (source)) {}

    int read (void* destination, int size) override
    {
        // Counts calls, not bytes, so many small reads cost more than a few large ones.
        ++reads;
        return inner->read (destination, size);
    }

    juce::int64 getTotalLength() override { return inner->getTotalLength(); }
    bool isExhausted() override { return inner->isExhausted(); }
    juce::int64 getPosition() override { return inner->getPosition(); }
    bool setPosition (juce::int64 position) override { return inner->setPosition (position); }

    int reads = 0;

private:
    std::unique_ptr<juce::InputStream> inner;
};

TEST (Mpg123MP3Reader, ReadsTheFileInBlocksAndOnlyOnceWhenItsInfoFrameCountsItsFrames)
{
    MediaFolder folder;
    ASSERT_TRUE (folder.run ("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=30 -ac 2 @long.wav"));

    // The untagged file's length is known only by reading it through at opening.
    for (auto [name, make, passes] : { std::tuple { "tagged.mp3", "lame --quiet @long.wav @tagged.mp3", 1 },
                                       std::tuple { "untagged.mp3", "lame --quiet -t @long.wav @untagged.mp3", 2 } })
    {
        ASSERT_TRUE (folder.run (make));
        const auto file = folder.file (name);
        // The reader takes over the stream, and this pointer is kept only to look at the count. It
        // is valid while the reader lives, and the null check below returns before it is used if
        // opening failed.
        auto* counting = new CountingInputStream (file.createInputStream());
        ombra::MP3AudioFormatMPG123 format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (counting, true));
        ASSERT_NE (reader, nullptr) << name;
        bool ok = false;
        media_fixtures::readAll (*reader, 0, (int) reader->lengthInSamples, ok);
        EXPECT_TRUE (ok) << name;

        // Each pass in blocks of several frames (a frame is about 400 bytes here), and a few reads
        // of the first frame's and the last bytes.
        const auto blocksPerPass = (int) (file.getSize() / 16384) + 1;
        // A file of 480000 bytes has 480000 / 16384 + 1 = 30 blocks, so it may take 36 reads in
        // one pass and 66 in two. Reading frame by frame would take about 1200.
        EXPECT_LE (counting->reads, passes * blocksPerPass + 6) << name << ", " << file.getSize() << " bytes";
    }
}

/** A file changed after encoding, so that its info frame no longer tells its length. */
struct ChangedFile
{
    const char* name;
    juce::MemoryBlock (*change) (const juce::MemoryBlock& encoded);
};

// An ID3v1 tag is the last 128 bytes of a file and starts with "TAG"; the other fields stay zero
// here. The bytes are taken by value, so the caller's block keeps its length.
juce::MemoryBlock withId3v1Tag (juce::MemoryBlock bytes)
{
    juce::MemoryBlock tag (128, true);
    tag.copyFrom ("TAG", 0, 3);
    bytes.append (tag.getData(), tag.getSize());
    return bytes;
}

// The cut files hold fewer frames than the info frame counts and the joined one about twice as
// many. The last two keep every frame, so there the length must not change because of a tag or a
// needless correction. The names end in .mp3 because both openReader and referenceDecode choose by
// it.
const ChangedFile changedFiles[] = {
    { "cut.mp3", [] (const juce::MemoryBlock& encoded) { return juce::MemoryBlock (encoded.getData(), encoded.getSize() * 3 / 5); } },
    { "cut-by-one-byte.mp3", [] (const juce::MemoryBlock& encoded) { return juce::MemoryBlock (encoded.getData(), encoded.getSize() - 1); } },
    { "cut-then-tagged.mp3", [] (const juce::MemoryBlock& encoded) { return withId3v1Tag (juce::MemoryBlock (encoded.getData(), encoded.getSize() / 2)); } },
    { "joined-to-itself.mp3", [] (const juce::MemoryBlock& encoded) { auto twice = encoded; twice.append (encoded.getData(), encoded.getSize()); return twice; } },
    { "tagged.mp3", [] (const juce::MemoryBlock& encoded) { return withId3v1Tag (encoded); } },
    { "unchanged.mp3", [] (const juce::MemoryBlock& encoded) { return encoded; } },
};

TEST (Mpg123MP3Reader, LengthIsWhatTheFileHoldsWhateverItsInfoFramePromises)
{
    MediaFolder folder;
    ASSERT_TRUE (folder.run ("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=5 -ac 2 -c:a libmp3lame @encoded.mp3"));
    juce::MemoryBlock encoded;
    ASSERT_TRUE (folder.file ("encoded.mp3").loadFileAsData (encoded));

    for (const auto& changed : changedFiles)
    {
        const auto file = folder.file (changed.name);
        const auto bytes = changed.change (encoded);
        // The changed bytes must be on disk before the reference is made, since mpg123 and the
        // reader both open this same file.
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        const auto reference = folder.referenceDecode (changed.name);
        ASSERT_GT (reference.length(), 0) << changed.name;

        auto reader = openReader (file);
        ASSERT_NE (reader, nullptr) << changed.name;
        EXPECT_EQ (reader->lengthInSamples, reference.length()) << changed.name;

        bool ok = false;
        const auto read = media_fixtures::readAll (*reader, 0, (int) reader->lengthInSamples, ok);
        EXPECT_TRUE (ok) << changed.name;
        EXPECT_LE (media_fixtures::largestDifference (reference, read, 0), 1e-4f) << changed.name;
    }
}

INSTANTIATE_TEST_SUITE_P (Files, MediaDecodingTest, testing::ValuesIn (fixtures),
                          [] (const auto& info) { return juce::File::createLegalFileName (info.param.name)
                                                      .replace (".", "_").replace ("-", "_").toStdString(); });

} // namespace media_decoding_test
