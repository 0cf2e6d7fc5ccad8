/*
 * Checks the audio readers against a source whose samples are computed from their position, so the
 * right value at any place is known without a file. RampReader is that source, and a test can
 * count its reads, make them fail from a given sample or hold them up. The later tests send
 * requests through a reader's asynchronous source and run the message loop until
 * CollectingListener has what they wait for. Extended readers are released through
 * MediaFormatTrasher::dispose, never deleted directly.
 */
#include "ombra/media/CachedAudioReader.h"
#include "ombra/media/ExtendedCachedAudioFormatReader.h"
#include "ombra/media/ImageAudioFormat.h"
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/media/SharedCachableLoadingThread.h"
#include "ombra/media/SilentAudioReader.h"
#include "ombra/media/SparseAudioFormatReader.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace reader_family_test
{

/** A stereo source whose sample at position p is p / 1e6 on the left and -p / 1e6 on the right. */
struct RampReader : juce::AudioFormatReader
{
    explicit RampReader (juce::int64 length) : juce::AudioFormatReader (nullptr, "ramp")
    {
        sampleRate = 44100;
        numChannels = 2;
        lengthInSamples = length;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* d, int n, int offset, juce::int64 start, int count) override
    {
        ++reads;

        // Runs on the thread that reads and before the failure check, so a hook that blocks holds
        // up just that thread.
        if (beforeRead)
            beforeRead();

        // A read that only touches the bad part fails as a whole and writes nothing. With failFrom
        // at 40000, a read of 0 to 32768 succeeds and one of 32768 to 65536 fails.
        if (failFrom >= 0 && start + count > failFrom)
            return false;

        // The channels come as int pointers but hold floats, as usesFloatingPointData announces. A
        // null pointer is a channel the caller does not want.
        for (int c = 0; c < n; ++c)
            if (d[c] != nullptr)
                for (int i = 0; i < count; ++i)
                    reinterpret_cast<float*> (d[c])[offset + i] = (float) (start + i) / 1.0e6f * (c == 0 ? 1.0f : -1.0f);

        return true;
    }

    std::atomic<int> reads { 0 };
    juce::int64 failFrom = -1; // reads reaching this sample fail
    std::function<void()> beforeRead; // a slow disk
};

TEST (ReaderFamily, CachedReaderServesOnlyWhatIsLoaded)
{
    ombra::CachedAudioReader cached (new RampReader (441000), -1);
    // 441000 samples on two channels at two bytes each are 1764000 bytes, counted as soon as the
    // reader exists. The total is shared by all cached readers, so it may be larger.
    EXPECT_EQ (ombra::totalCachedAudioBytes.load() >= 1764000.0, true);
    juce::AudioBuffer<float> buffer (2, 100);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cached.getLoadedSamples() == 441000; }, 20000));
    EXPECT_TRUE (cached.read (&buffer, 0, 100, 1000, true, true));
    EXPECT_NEAR (buffer.getSample (0, 5), 1005 / 1.0e6f, 1e-4f);
    // The read ends 50 samples past the end: those are silent and it still succeeds. The next one
    // starts at the end itself, has nothing to give and fails.
    EXPECT_TRUE (cached.read (&buffer, 0, 100, 440950, true, true)) << "past the end of a loaded file";
    EXPECT_EQ (buffer.getSample (1, 99), 0.0f);
    EXPECT_FALSE (cached.read (&buffer, 0, 100, 441000, true, true));
}

TEST (ReaderFamily, LoadingThreadEndsWhenIdleAndNeverMissesANewFile)
{
    ombra::SharedCachableLoadingThread::setIdleTimeMs (1);

    // Files arrive right around the moment the idle thread ends; every one must still load.
    for (int round = 0; round < 40; ++round)
    {
        // The reader is destroyed at the end of each round, which leaves the thread idle for about
        // as long as its limit of 1 ms before the next file comes.
        ombra::CachedAudioReader cached (new RampReader (1000), -1);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cached.getLoadedSamples() == 1000; }, 20000)) << round;
        std::this_thread::yield();
    }

    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return ! ombra::SharedCachableLoadingThread::isRunning(); }, 20000));
    // The idle time is static, so without this the tests that follow in the same process would run
    // with 1 ms.
    ombra::SharedCachableLoadingThread::setIdleTimeMs (5000);
}

TEST (ReaderFamily, StreamedReaderOnTheAudioThreadGetsSilenceUntilTheBlockIsThere)
{
    auto* ramp = new RampReader (200000);
    auto* reader = new ombra::ExtendedStreamedAudioFormatReader (ramp, true);
    // Filled with ones, so that a zero afterwards proves the failed call wrote silence and did not
    // leave the buffer alone.
    std::vector<float> left (64, 1.0f), right (64, 1.0f);
    float* channels[] = { left.data(), right.data() };

    EXPECT_FALSE (reader->readWithoutWaiting (channels, 2, 70000, 64));
    EXPECT_EQ (left[0], 0.0f);
    // The block is fetched in the background after the first call missed it, so the same call is
    // repeated until it succeeds.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reader->readWithoutWaiting (channels, 2, 70000, 64); }, 20000));
    EXPECT_NEAR (left[3], 70003 / 1.0e6f, 1e-6f);
    ombra::MediaFormatTrasher::getInstance()->dispose (reader);
}

TEST (ReaderFamily, SparseBlocksFollowTheDecodersHint)
{
    // The size is the largest multiple of the hint that fits in 32768: 32 blocks of 1000 make
    // 32000. A hint above that is used as it is, and 0 gives 32768.
    const std::pair<int, int> cases[] = { { 4096, 32768 }, { 1000, 32000 }, { 40000, 40000 }, { 0, 32768 } };

    for (auto [hint, size] : cases)
        EXPECT_EQ (ombra::SparseAudioFormatReader::blockSizeFor (hint), size) << hint;
}

TEST (ReaderFamily, SparseReaderJoinsBlocksAndForgetsTheLeastRecentlyUsed)
{
    auto* ramp = new RampReader (70 * 32768);
    ombra::SparseAudioFormatReader sparse (ramp, true);
    juce::AudioBuffer<float> buffer (2, 16);

    // Samples 32760 to 32775 cross the border at 32768, eight on each side, so two blocks are
    // decoded.
    EXPECT_TRUE (sparse.read (&buffer, 0, 16, 32760, true, true));
    EXPECT_NEAR (buffer.getSample (0, 15), 32775 / 1.0e6f, 1e-6f);
    EXPECT_EQ (sparse.getNumBlockDecodes(), 2);

    // Touches 64 more blocks, 2 to 65, so that 66 have been decoded in all and block 0 has gone
    // unused the longest.
    for (int block = 2; block < 66; ++block)
        sparse.read (&buffer, 0, 16, block * 32768, true, true);

    const auto decodes = sparse.getNumBlockDecodes();
    sparse.read (&buffer, 0, 16, 65 * 32768, true, true);
    EXPECT_EQ (sparse.getNumBlockDecodes(), decodes) << "a recent block stays";
    sparse.read (&buffer, 0, 16, 0, true, true);
    EXPECT_EQ (sparse.getNumBlockDecodes(), decodes + 1) << "the oldest block was given up";

    // Index 7 is position -1, the last before the file starts; in the read below, index 8 is the
    // first position after its end.
    EXPECT_TRUE (sparse.read (&buffer, 0, 16, -8, true, true));
    EXPECT_EQ (buffer.getSample (0, 7), 0.0f);
    EXPECT_TRUE (sparse.read (&buffer, 0, 16, 70 * 32768 - 8, true, true));
    EXPECT_EQ (buffer.getSample (0, 8), 0.0f);
}

TEST (ReaderFamily, SilentAndImageReadersReportMissingData)
{
    ombra::SilentAudioReader silent (1000);
    juce::AudioBuffer<float> buffer (2, 10);
    EXPECT_FALSE (silent.read (&buffer, 0, 10, 0, true, true));
    EXPECT_TRUE (silent.read (&buffer, 0, 10, 44100, true, true));

    std::unique_ptr<juce::AudioFormatReader> image (ombra::ImageAudioFormat::createImageReader (0.03));
    // 0.03 seconds at 44100 samples a second are 1323 samples.
    EXPECT_EQ (image->lengthInSamples, 1323);
    EXPECT_EQ (image->numChannels, 2u);
    EXPECT_FALSE (image->read (&buffer, 0, 10, 0, true, true));
}

TEST (ReaderFamily, PadsOpeningTheSameNameShareOneReader)
{
    auto& trasher = *ombra::MediaFormatTrasher::getInstance();
    ombra::ExtendedAudioFormatReader* first = new ombra::ExtendedStreamedAudioFormatReader (new RampReader (1000), true);
    ombra::ExtendedAudioFormatReader* second = new ombra::ExtendedStreamedAudioFormatReader (new RampReader (1000), true);
    // share takes the pointer by reference and makes second point to the first reader, so the test
    // needs its own pointer to dispose of the reader that was not taken.
    auto* own = second;

    EXPECT_TRUE (trasher.share ("/clips/a.wav", first));
    EXPECT_FALSE (trasher.share ("/clips/a.wav", second));
    EXPECT_EQ (second, first);
    trasher.dispose (own);
    // One reference each for first and second, which are now the same reader. The name stays
    // registered until both have been disposed of.
    EXPECT_EQ (first->referenceCount.load(), 2);

    trasher.rename (first, "/clips/b.wav");
    EXPECT_TRUE (trasher.isRegistered ("/clips/a.wav")) << "only in-memory samples move to a file name";

    trasher.dispose (first);
    EXPECT_TRUE (trasher.isRegistered ("/clips/a.wav"));
    trasher.dispose (second);
    EXPECT_FALSE (trasher.isRegistered ("/clips/a.wav"));
}

} // namespace reader_family_test

namespace reader_family_test
{

struct CollectingListener : ombra::AsynchronousAudioFormatReader::Listener
{
    void chunkRead (const juce::AudioBuffer<float>& buffer, int start, int offset, int count, juce::int64, int) override
    {
        // Keeps the first value seen at an offset, so a second request that starts again at 0 does
        // not replace it.
        firstSample.try_emplace (offset, buffer.getSample (0, start));
        // Added before onChunk runs, because a hook may decide by the total with this chunk
        // included.
        delivered += count;

        if (onChunk)
            onChunk();
    }

    void requestComplete (juce::int64, int) override { ++completed; }
    void requestFailed (juce::int64, int, const juce::String& text) override { error = text; }

    // A cancelled request gets neither call, so this stays false for it.
    bool ended() const { return completed > 0 || error.isNotEmpty(); }

    std::map<int, float> firstSample;
    int delivered = 0, completed = 0;
    juce::String error;
    std::function<void()> onChunk;
};

/** The ramp as a file streamed from disk, or as one whose samples are all in memory. */
struct RampFile
{
    explicit RampFile (juce::int64 length, juce::int64 failFrom = -1, std::function<void()> beforeRead = {}, bool streamed = true)
    {
        auto* ramp = new RampReader (length);
        // The failure point and the hook are set before any reader gets the ramp, since it may
        // then be read from another thread.
        ramp->failFrom = failFrom;
        ramp->beforeRead = std::move (beforeRead);
        reader = streamed ? new ombra::ExtendedStreamedAudioFormatReader (ramp, true) : new ombra::ExtendedAudioFormatReader (ramp, true, 1, false);
    }

    ~RampFile() { ombra::MediaFormatTrasher::getInstance()->dispose (reader); }

    ombra::AsynchronousAudioFormatReader& asynchronous() { return *reader->getSource(); }

    ombra::ExtendedAudioFormatReader* reader;
};

TEST (ReaderFamily, RequestsArriveInChunksAndCancellingStopsThem)
{
    RampFile ramp (200000);
    CollectingListener wanted, cancelled, cancelledWhileDelivered;
    // Cancels from inside the delivery of its own first chunk.
    cancelledWhileDelivered.onChunk = [&] { ramp.asynchronous().cancelRequests (&cancelledWhileDelivered); };

    ramp.asynchronous().request (&wanted, 1000, 70000);
    ramp.asynchronous().request (&cancelled, 0, 150000);
    ramp.asynchronous().request (&cancelledWhileDelivered, 0, 150000);
    ramp.asynchronous().cancelRequests (&cancelled);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return wanted.completed == 1; }, 60000));
    EXPECT_EQ (wanted.delivered, 70000);
    // The offset counts from the start of the request, so the second chunk begins at source sample
    // 1000 + 32768 = 33768.
    EXPECT_NEAR (wanted.firstSample[32768], (1000 + 32768) / 1.0e6f, 1e-6f);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return cancelledWhileDelivered.delivered > 0; }, 60000));
    // Lets calls that are still queued arrive, so that a late one would show in the counts below.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (cancelled.delivered, 0);
    EXPECT_EQ (cancelledWhileDelivered.delivered, 32768) << "nothing after the cancelling call";
    EXPECT_FALSE (cancelled.ended() || cancelledWhileDelivered.ended());
}

TEST (ReaderFamily, ManyRequestsAtOnceAllComplete)
{
    RampFile ramp (300000);
    // The requests keep pointers to the elements, so the vector must not grow afterwards.
    std::vector<CollectingListener> listeners (12);

    // The ranges overlap, and the last one, 220000 to 315000, passes the end at 300000 by 15000
    // samples. It must still deliver its full count.
    for (size_t i = 0; i < listeners.size(); ++i)
        ramp.asynchronous().request (&listeners[i], (juce::int64) i * 20000, 40000 + (int) i * 5000);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return std::all_of (listeners.begin(), listeners.end(),
                                                                          [] (auto& l) { return l.completed == 1; }); },
                                                    60000));

    for (size_t i = 0; i < listeners.size(); ++i)
        EXPECT_EQ (listeners[i].delivered, 40000 + (int) i * 5000) << i;
}

TEST (ReaderFamily, AListenerAskingForMoreFromItsCallIsServed)
{
    auto* reader = new ombra::ExtendedCachedAudioFormatReader (new ombra::CachedAudioReader (new RampReader (100000), -1), true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return reader->getLoadProgress().complete; }, 60000));
    auto& asynchronous = *reader->getSource();
    CollectingListener listener;
    listener.onChunk = [&]
    {
        // True only right after the first chunk, so the second request is made once: 40000 + 1000
        // samples and two completions.
        if (listener.delivered == ombra::AsynchronousAudioFormatReader::chunkSize)
            asynchronous.request (&listener, 0, 1000);
    };

    asynchronous.request (&listener, 0, 40000);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.completed == 2; }, 60000));
    EXPECT_EQ (listener.delivered, 41000);
    ombra::MediaFormatTrasher::getInstance()->dispose (reader);
}

TEST (ReaderFamily, ARequestThatCannotBeReadFailsWithTheErrorText)
{
    RampFile ramp (200000, 40000);
    CollectingListener listener;

    ramp.asynchronous().request (&listener, 0, 100000);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.ended(); }, 60000));
    EXPECT_EQ (listener.completed, 0);
    // The next chunk would run from 32768 to 65536, past the failure at 40000, so none of it is
    // delivered.
    EXPECT_EQ (listener.delivered, 32768) << "the chunk before the failure";
    EXPECT_TRUE (listener.error.isNotEmpty());
}

TEST (ReaderFamily, AReaderDestroyedWithRequestsInFlightCallsNoListener)
{
    // Declared outside the block to outlive the reader, so that a late call would reach a live
    // listener and be counted.
    CollectingListener listener;

    {
        RampFile ramp (2000000);
        ramp.asynchronous().request (&listener, 0, 2000000);
        test_support::runMessageLoopUntil ([&] { return listener.delivered > 0; }, 60000);
    }

    const auto delivered = listener.delivered;
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (listener.delivered, delivered);
    EXPECT_FALSE (listener.ended());
}

/** Reads that wait until the test lets them through, as a file on a disk that stalls. */
struct StalledDisk
{
    void read()
    {
        std::unique_lock<std::mutex> lock (mutex);
        // One condition variable serves both directions, the read that reports itself and the test
        // that opens the disk, so each side waits with its own predicate and all waiters are
        // woken.
        waiting = true;
        changed.notify_all();
        changed.wait (lock, [this] { return open; });
    }

    bool waitUntilAReadWaits()
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::seconds (60), [this] { return waiting; });
    }

    void letThrough()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Never set back, so later reads pass at once and a second call does no harm.
        open = true;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false, open = false;
};

/** A read of one file that stalls on its thread, as its callers read. */
struct StalledRead
{
    const char* name;
    bool streamed;
    void (*read) (ombra::ExtendedAudioFormatReader&);
};

class AReadStalledOnOneFile : public ::testing::TestWithParam<StalledRead> {};

// One file whose read hangs (its disk stalls, or the thread reading it is held up) must not hold up
// the reading of every other file: the shared thread serves them all, and holds the lock that making
// or destroying any reader takes. The stalled file's own request is served once its read ends, also
// where that read wakes nobody.
TEST_P (AReadStalledOnOneFile, HoldsUpNoOtherFile)
{
    // The hook holds its own share, so the disk lives for as long as the reader may still call it.
    auto stalled = std::make_shared<StalledDisk>();
    RampFile slow (200000, -1, [stalled] { stalled->read(); }, GetParam().streamed);
    RampFile fast (200000);
    std::thread reading ([&] { GetParam().read (*slow.reader); });
    // Declared after the thread and the files, so it runs first on every way out, a failed
    // assertion included. A thread destroyed without being joined would end the program, and one
    // still reading would use a reader already disposed of.
    const juce::ScopeGuard letThroughAndJoin { [&] { stalled->letThrough(); reading.join(); } };

    // Without this the requests could be served before the read has stalled, and the test would
    // prove nothing.
    ASSERT_TRUE (stalled->waitUntilAReadWaits());
    CollectingListener slowListener, fastListener;
    slow.asynchronous().request (&slowListener, 0, 1000);
    fast.asynchronous().request (&fastListener, 0, 100000);

    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return fastListener.completed == 1; }, 60000))
        << "the other file's chunks come while the stalled read lasts";
    EXPECT_EQ (slowListener.delivered, 0);

    stalled->letThrough();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return slowListener.completed == 1; }, 60000))
        << "the stalled file's request is served once its read ends";
}

INSTANTIATE_TEST_SUITE_P (ReaderFamily, AReadStalledOnOneFile, testing::Values (
    StalledRead { "ByAStreamedClipsFiller", true, [] (ombra::ExtendedAudioFormatReader& reader) {
        // Sample 100000 is far from the 1000 samples requested later, so the stalled read does not
        // itself bring in what the request needs.
        juce::AudioBuffer<float> buffer (2, 64);
        reader.read (&buffer, 0, 64, 100000, true, true);
    } },
    StalledRead { "ByTheAudioThreadInMemory", false, [] (ombra::ExtendedAudioFormatReader& reader) {
        std::vector<float> left (64), right (64);
        float* channels[] = { left.data(), right.data() };
        // With the samples in memory this call reads the source directly on the calling thread, so
        // the hook stalls that thread.
        reader.readWithoutWaiting (channels, 2, 100000, 64);
    } }),
    [] (const testing::TestParamInfo<StalledRead>& info) { return std::string (info.param.name); });

} // namespace reader_family_test
