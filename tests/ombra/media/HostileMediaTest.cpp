// Corrupt, truncated, empty and junk files: an error text, never a crash, never silence reported as success.
#include "MediaFixtures.h"

#include "ombra/media/CachedAudioReader.h"
#include "ombra/media/Mpg123MP3Reader.h"
#include "ombra/media/SeekableUMCReader.h"
#include "ombra/media/SparseAudioFormatReader.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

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

/** Reads the whole file in blocks; the first failing read must carry an error text. */
void readEverything (juce::AudioFormatReader& reader)
{
    juce::AudioBuffer<float> buffer ((int) reader.numChannels, 4096);

    for (juce::int64 p = 0; p < reader.lengthInSamples; p += 4096)
        if (! reader.read (&buffer, 0, 4096, p, true, true))
        {
            EXPECT_TRUE (ombra::ReaderProperties::errorTextOf (&reader).isNotEmpty());
            return;
        }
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

TEST_F (HostileMediaTest, EmptyAndJunkFilesGiveAnErrorText)
{
    juce::Random random (7);
    juce::MemoryBlock junk (20000);

    for (size_t i = 0; i < junk.getSize(); ++i)
        junk[i] = (char) random.nextInt (256);

    for (bool mp3 : { true, false })
        for (const auto& bytes : { juce::MemoryBlock(), junk, juce::MemoryBlock ("\xff\xfb\x90", 3) })
        {
            const auto result = openBytes (bytes, mp3);

            if (result.reader == nullptr)
                EXPECT_TRUE (result.error.isNotEmpty()) << "mp3 " << mp3 << " size " << bytes.getSize();
            else
                readEverything (*result.reader);
        }
}

TEST_F (HostileMediaTest, TruncatedAndCorruptedFilesNeverCrash)
{
    for (const auto* name : { "good.mp3", "good.m4a" })
    {
        const bool mp3 = juce::String (name).endsWith (".mp3");
        const auto whole = bytesOf (name);
        ASSERT_GT (whole.getSize(), 1000u);

        for (auto cut : { (size_t) 1, (size_t) 100, whole.getSize() / 3, whole.getSize() / 2, whole.getSize() - 1 })
        {
            const auto result = openBytes (juce::MemoryBlock (whole.getData(), cut), mp3);

            if (result.reader == nullptr)
                EXPECT_TRUE (result.error.isNotEmpty()) << name << " cut at " << cut;
            else
                readEverything (*result.reader);
        }

        juce::Random random (11);

        for (int round = 0; round < 8; ++round)
        {
            auto corrupt = whole;

            for (int i = 0; i < 200; ++i)
                corrupt[(size_t) random.nextInt ((int) corrupt.getSize())] = (char) random.nextInt (256);

            const auto result = openBytes (corrupt, mp3);

            if (result.reader == nullptr)
                EXPECT_TRUE (result.error.isNotEmpty());
            else
                readEverything (*result.reader);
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
