// Corrupt, truncated, empty and junk files: an error text, never a crash, never silence reported as
// success; a truncated file decodes to the start of the whole one.
#include "MediaFixtures.h"

#include "ombra/media/CachedAudioReader.h"
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/media/SeekableUMCReader.h"
#include "ombra/media/SparseAudioFormatReader.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hostile_media_test
{

using media_fixtures::MediaFolder;

struct OpenResult
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::String error;
};

OpenResult openBytes (const juce::MemoryBlock& bytes, bool mp3)
{
    auto* stream = new juce::MemoryInputStream (bytes, true);

    if (mp3)
    {
        ombra::MP3AudioFormatMPG123 format;
        return { std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream, true)), format.getLastOpeningError() };
    }

    media::SeekableUMCAudioFormat format;
    return { std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream, true)), format.getLastOpeningError() };
}

/** What reading a file from start to end gave: the samples of the reads that succeeded, and
    whether a read failed and with what error text. */
struct ReadOutcome
{
    std::vector<std::vector<float>> samples;
    bool failed = false;
    juce::String error;

    juce::int64 length() const { return samples.empty() ? 0 : (juce::int64) samples[0].size(); }
};

ReadOutcome readEverything (juce::AudioFormatReader& reader)
{
    // Far more than any file here holds: a header claiming hours is read only that far.
    constexpr juce::int64 longest = 1 << 21;
    constexpr int blockLength = 4096;
    ReadOutcome outcome;
    outcome.samples.resize (reader.numChannels);
    juce::AudioBuffer<float> buffer ((int) reader.numChannels, blockLength);

    for (juce::int64 p = 0; p < juce::jmin (reader.lengthInSamples, longest); p += blockLength)
    {
        const auto count = (int) juce::jmin ((juce::int64) blockLength, reader.lengthInSamples - p);
        if (! reader.read (&buffer, 0, count, p, true, true))
        {
            outcome.failed = true;
            outcome.error = ombra::ReaderProperties::errorTextOf (&reader);
            break;
        }

        for (size_t c = 0; c < outcome.samples.size(); ++c)
            outcome.samples[c].insert (outcome.samples[c].end(), buffer.getReadPointer ((int) c), buffer.getReadPointer ((int) c) + count);
    }

    return outcome;
}

/** Junk is refused: it fails to open, or a read fails, with an error text either way. Opening and
    reading it through (silence, or nothing at all, as if it were sound) is the fault. */
void expectRefused (const OpenResult& result, const std::string& what)
{
    if (result.reader == nullptr)
    {
        EXPECT_TRUE (result.error.isNotEmpty()) << what;
        return;
    }

    const auto outcome = readEverything (*result.reader);
    EXPECT_TRUE (outcome.failed) << what << ": opened, and " << outcome.length() << " samples read as sound";
    EXPECT_TRUE (outcome.error.isNotEmpty()) << what;
}

/** A truncated file is refused, or decodes to the start of the whole one: what it reads matches the
    whole file's samples but for the last frames before the cut, and a failing read says why. */
void expectStartOf (const OpenResult& result, const ReadOutcome& whole, const std::string& what)
{
    if (result.reader == nullptr)
    {
        EXPECT_TRUE (result.error.isNotEmpty()) << what;
        return;
    }

    const auto outcome = readEverything (*result.reader);
    EXPECT_TRUE (outcome.failed || outcome.length() > 0) << what << ": opened with nothing to read";
    if (outcome.failed)
    {
        EXPECT_TRUE (outcome.error.isNotEmpty()) << what;
    }
    ASSERT_EQ (outcome.samples.size(), whole.samples.size()) << what;

    juce::int64 firstDifference = outcome.length();
    for (size_t c = 0; c < outcome.samples.size(); ++c)
        for (juce::int64 i = 0; i < firstDifference; ++i)
            if (i >= whole.length() || std::abs (outcome.samples[c][(size_t) i] - whole.samples[c][(size_t) i]) > 1.0e-3f)
                firstDifference = i;

    // The frame cut in two, and the one whose bits it borrowed, may decode differently.
    constexpr juce::int64 lastFrames = 3 * 1152;
    EXPECT_GE (firstDifference, outcome.length() - lastFrames) << what << ": " << outcome.length() << " samples read";
}

class HostileMediaTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<MediaFolder>();
        ASSERT_TRUE (folder->run ("ffmpeg -v error -y -f lavfi -i sine=frequency=500:duration=3 -ac 2 @good.wav"));
        ASSERT_TRUE (folder->run ("lame --quiet @good.wav @good.mp3"));
        ASSERT_TRUE (folder->run ("ffmpeg -v error -y -i @good.wav -c:a aac @good.m4a"));
    }

    static void TearDownTestSuite() { folder.reset(); }

    static juce::MemoryBlock bytesOf (const char* name)
    {
        juce::MemoryBlock block;
        folder->file (name).loadFileAsData (block);
        return block;
    }

    static inline std::unique_ptr<MediaFolder> folder;
};

TEST_F (HostileMediaTest, EmptyAndJunkFilesAreRefusedWithAnErrorText)
{
    juce::Random random (7);
    juce::MemoryBlock junk (20000);

    for (size_t i = 0; i < junk.getSize(); ++i)
        junk[i] = (char) random.nextInt (256);

    for (bool mp3 : { true, false })
        for (const auto& bytes : { juce::MemoryBlock(), junk, juce::MemoryBlock ("\xff\xfb\x90", 3) })
            expectRefused (openBytes (bytes, mp3), "mp3 " + std::to_string (mp3) + " size " + std::to_string (bytes.getSize()));
}

TEST_F (HostileMediaTest, TruncatedFilesDecodeToTheirStartAndCorruptedOnesNeverCrash)
{
    for (const auto* name : { "good.mp3", "good.m4a" })
    {
        const bool mp3 = juce::String (name).endsWith (".mp3");
        const auto whole = bytesOf (name);
        ASSERT_GT (whole.getSize(), 1000u);
        const auto wholeResult = openBytes (whole, mp3);
        ASSERT_NE (wholeResult.reader, nullptr) << wholeResult.error;
        const auto wholeRead = readEverything (*wholeResult.reader);
        ASSERT_FALSE (wholeRead.failed) << wholeRead.error;

        for (auto cut : { (size_t) 1, (size_t) 100, whole.getSize() / 3, whole.getSize() / 2, whole.getSize() - 1 })
            expectStartOf (openBytes (juce::MemoryBlock (whole.getData(), cut), mp3), wholeRead,
                           std::string (name) + " cut at " + std::to_string (cut));

        juce::Random random (11);

        for (int round = 0; round < 8; ++round)
        {
            auto corrupt = whole;

            for (int i = 0; i < 200; ++i)
                corrupt[(size_t) random.nextInt ((int) corrupt.getSize())] = (char) random.nextInt (256);

            // Damage inside the stream may decode as a glitch; what fails says why.
            const auto result = openBytes (corrupt, mp3);

            if (result.reader == nullptr)
            {
                EXPECT_TRUE (result.error.isNotEmpty());
            }
            else if (const auto outcome = readEverything (*result.reader); outcome.failed)
            {
                EXPECT_TRUE (outcome.error.isNotEmpty());
            }
        }
    }
}

TEST_F (HostileMediaTest, ContainersNeverOpenWhatAFileNames)
{
    // A playlist naming a local server: the server must see no connection.
    juce::StreamingSocket server;
    ASSERT_TRUE (server.createListener (0, "127.0.0.1"));
    const auto playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nhttp://127.0.0.1:"
                        + juce::String (server.getBoundPort()) + "/a.aac\n#EXT-X-ENDLIST\n";
    const auto result = openBytes (juce::MemoryBlock (playlist.toRawUTF8(), playlist.getNumBytesAsUTF8()), false);

    EXPECT_EQ (result.reader, nullptr);
    EXPECT_TRUE (result.error.isNotEmpty());
    EXPECT_EQ (server.waitUntilReady (true, 200), 0);
}

/** A source whose reads fail from a given sample on, as a file that turns corrupt there. */
struct FailingReader : juce::AudioFormatReader
{
    explicit FailingReader (juce::int64 failFrom) : juce::AudioFormatReader (nullptr, "failing"), failFrom (failFrom)
    {
        sampleRate = 44100;
        numChannels = 2;
        lengthInSamples = 300000;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < n; ++c)
            if (d[c] != nullptr)
                juce::FloatVectorOperations::fill (reinterpret_cast<float*> (d[c]) + offset, 0.25f, count);

        ++reads;
        return start + count <= failFrom;
    }

    const juce::int64 failFrom;
    std::atomic<int> reads { 0 };
};

TEST_F (HostileMediaTest, ACachedReaderStopsAtADecodeErrorInsteadOfCachingSilence)
{
    ombra::CachedAudioReader cached (new FailingReader (100000), -1);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cached.hasFailed(); }, 20000));

    EXPECT_LT (cached.getLoadedSamples(), 100000);
    EXPECT_TRUE (cached.getErrorText().isNotEmpty());

    juce::AudioBuffer<float> buffer (2, 1000);
    EXPECT_TRUE (cached.read (&buffer, 0, 1000, 0, true, true));
    EXPECT_NEAR (buffer.getSample (0, 10), 0.25f, 1e-4f);
    EXPECT_FALSE (cached.read (&buffer, 0, 1000, 150000, true, true));
}

TEST_F (HostileMediaTest, ASparseReaderNeverKeepsABlockThatFailedToDecode)
{
    auto* source = new FailingReader (40000);
    ombra::SparseAudioFormatReader sparse (source, true);
    juce::AudioBuffer<float> buffer (2, 100);

    EXPECT_TRUE (sparse.read (&buffer, 0, 100, 0, true, true));
    EXPECT_FALSE (sparse.read (&buffer, 0, 100, 50000, true, true));
    EXPECT_TRUE (sparse.getErrorText().isNotEmpty());

    const auto readsBefore = source->reads.load();
    EXPECT_FALSE (sparse.read (&buffer, 0, 100, 50000, true, true));
    EXPECT_GT (source->reads.load(), readsBefore) << "the failed block is decoded again, not served from memory";
}

} // namespace hostile_media_test
