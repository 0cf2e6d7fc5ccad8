// Decoding, recording and cue jumps of video files, each beside the ffmpeg program doing the same
// on the same data in the same run. Goals: the decoder server at least 0.9 times as many 1080p
// H.264 frames a second as `ffmpeg -threads 1 -f null`; the recorder's encoder at 1280 × 720 at
// least 0.9 times `ffmpeg -c:v libx264` with the same preset and bit rate, and faster than real
// time (30 frames a second) on two cores; a jump to a cue picture served from the pool in less
// than one frame (40 ms).
#include "video/core/FrameCache.h"
#include "video/media/DecodingClient.h"
#include "video/media/RecorderEncoderX264.h"
#include "video/media/SourceVideoClientImageCache.h"
#include "video/media/SourceVideoServerPool.h"
#include "video/media/SourceVideoServerZtVideo.h"

#include <benchmark/benchmark.h>

// FFmpeg's headers are plain C without linkage guards of their own, so C++ code wraps them.
extern "C"
{
#include <libavutil/pixfmt.h>
}

namespace media_benchmark
{

// These set the clips' lengths by whole-number division, 100 / 25 = 4 s and 60 / 30 = 2 s, so they
// should stay multiples of the frame rates.
constexpr int decodeFrames = 100;
constexpr int recordFrames = 60;

const juce::File& folder()
{
    static const juce::File made = [] {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("media-bench-", "", false);
        f.createDirectory();
        return f;
    }();
    return made;
}

// True only if the program started, ended within ten minutes and returned 0. With stream flags of
// 0 its output is not captured, so no pipe can fill up while this waits.
bool run (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    if (! process.start (arguments, 0))
        return false;
    return process.waitForProcessToFinish (600000) && process.getExitCode() == 0;
}

// The clip is encoded on the first call and reused. The noise changes from frame to frame, which
// leaves the decoder real work in each picture. Callers fetch the path before their loop, so the
// encoding is not timed.
const juce::File& hd1080()
{
    static const juce::File file = [] {
        const auto f = folder().getChildFile ("hd.mp4");
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=" + juce::String (decodeFrames / 25) + ",noise=alls=20:allf=t",
               "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", f.getFullPathName() });
        return f;
    }();
    return file;
}

// Uncompressed input for both encoders: 1280 * 720 * 4 = 3,686,400 bytes a frame, about 221 MB for
// the 60 frames.
const juce::File& raw720()
{
    static const juce::File file = [] {
        const auto f = folder().getChildFile ("frames.bgra");
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=" + juce::String (recordFrames / 30),
               "-pix_fmt", "bgra", "-f", "rawvideo", f.getFullPathName() });
        return f;
    }();
    return file;
}

void DecoderServer1080p (benchmark::State& state)
{
    const auto path = hd1080().getFullPathName().toStdString();
    for (auto _ : state)
    {
        // A new server for each iteration puts opening the file inside the time, as starting
        // ffmpeg is for its counterpart.
        video::SourceVideoServerZtVideo server (AV_PIX_FMT_BGRA);
        server.open (path);
        const auto size = (std::uint64_t) server.getPictureSize();
        // Room for eight pictures, which is why the loop below resets the list at every eighth.
        video::FrameCache frames (size * 8, size, video::FrameCache::Storage::heap);
        video::SourceVideoClientImageCache cache (&frames, nullptr);
        cache.init (0, frames.getTotalSize(), (std::uint32_t) size, true);
        int decoded = 0;
        for (; decoded < decodeFrames; ++decoded)
        {
            // Nothing takes pictures out of the list here, so it is emptied at 0, 8, 16 and so on,
            // before a ninth picture would need room.
            if (decoded % 8 == 0)
                cache.reset (0);
            if (server.decodeFrames (&cache, 1, 0, nullptr) < 0.0)
                break;
        }
        // Shows how far the last iteration got. The rate below assumes decodeFrames for each
        // iteration, so it holds only when this reads 100.
        state.counters["frames"] = decoded;
    }
    // A rate counter is divided by the elapsed time: three iterations make 300 frames over their
    // total seconds.
    state.counters["fps"] = benchmark::Counter (decodeFrames * (double) state.iterations(), benchmark::Counter::kIsRate);
}

void FfmpegNull1080p (benchmark::State& state)
{
    const auto path = hd1080().getFullPathName();
    for (auto _ : state)
        run ({ "ffmpeg", "-v", "error", "-threads", "1", "-i", path, "-f", "null", "-" });
    state.counters["fps"] = benchmark::Counter (decodeFrames * (double) state.iterations(), benchmark::Counter::kIsRate);
}

void RecorderEncoder720p (benchmark::State& state)
{
    juce::MemoryBlock frames;
    // The frames are in memory before the loop starts, so the encoder's time holds no reading of
    // the raw file.
    raw720().loadFileAsData (frames);
    const auto frameBytes = (size_t) 1280 * 720 * 4;
    int file = 0;
    for (auto _ : state)
    {
        video::RecorderEncoderX264 encoder;
        const auto out = folder().getChildFile ("rec" + juce::String (file++) + ".mp4");
        encoder.open (out.getFullPathName().toStdString(), 1280, 720);
        // Frame i starts at i * 3,686,400 bytes, with rows of 1280 * 4 = 5120 bytes. The times
        // step by 33 ms, the whole-number length of a frame at 30 a second, so the last is 1947.
        for (int i = 0; i < recordFrames; ++i)
            encoder.writeFrame ({ static_cast<const std::uint8_t*> (frames.getData()) + (size_t) i * frameBytes, 1280, 720, 1280 * 4 },
                                i * 33, 0);
        // The file is completed first and deleted after that, both within the time.
        encoder.finish (0);
        out.deleteFile();
    }
    state.counters["fps"] = benchmark::Counter (recordFrames * (double) state.iterations(), benchmark::Counter::kIsRate);
}

void FfmpegX264_720p (benchmark::State& state)
{
    const auto raw = raw720().getFullPathName();
    const auto out = folder().getChildFile ("ffmpeg.mp4").getFullPathName();
    // Raw video has no header, so its pixel format, size and rate must stand before -i. The -y
    // lets each iteration overwrite the same output file.
    for (auto _ : state)
        run ({ "ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1280x720", "-r", "30", "-i", raw,
               "-c:v", "libx264", "-preset", "veryfast", "-profile:v", "main", "-pix_fmt", "yuv420p", "-b:v", "3072k", "-threads", "2", out });
    state.counters["fps"] = benchmark::Counter (recordFrames * (double) state.iterations(), benchmark::Counter::kIsRate);
}

/** The source side of a pool, driven by the benchmark. */
struct Client final : video::DecodingClient
{
    double getPosition() const override { return position.load(); }
    int getIteration() const override { return 0; }
    bool playsBackwards() const override { return false; }
    double getDuration() const override { return duration; }
    double getFrameRate() const override { return 25.0; }
    int getPictureSize() const override { return pictureSize; }
    juce::ReadWriteLock& getDecodingLock() override { return lock; }
    // The cache is dereferenced unchecked, so it must be made before a pool asks for it;
    // PoolOverFile does that first.
    video::SourceVideoClientImageCache& getImageCache() override { return *cache; }

    // Atomic because the benchmark moves the position while the pool reads it from its own
    // threads.
    std::atomic<double> position { 0.0 };
    double duration = 0.0;
    int pictureSize = 0;
    juce::ReadWriteLock lock;
    std::unique_ptr<video::SourceVideoClientImageCache> cache;
};

/** A pool over the 1080p file, its lists as a source with two frame caches makes them. */
struct PoolOverFile
{
    // The order matters: the list object exists before the pool opens the file, and duration and
    // picture size can only be read from the server once it is open.
    PoolOverFile()
    {
        client.cache = std::make_unique<video::SourceVideoClientImageCache> (&first, &second);
        pool.openAll (hd1080().getFullPathName().toStdString(), false);
        client.duration = pool.getCurrentServer()->getDuration();
        client.pictureSize = pool.getCurrentServer()->getPictureSize();
        client.cache->init (0, first.getTotalSize(), (std::uint32_t) size, true);
        client.cache->init (1, second.getTotalSize(), (std::uint32_t) size, true);
        client.cache->reset (-1);
    }

    /** Waits (waking the pool as each render pass does) until the picture of the time is decoded; false after 10 s. */
    bool waitFor (double time)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            // The lists stay locked while the picture is looked up and its time read, because the
            // pool may be refilling them. They are unlocked before the pool is woken.
            client.cache->lockAll();
            auto* image = client.cache->findNearestInAny (time, 25.0);
            // The nearest picture may be a neighbour. At 25 frames a second pictures are 40 ms
            // apart, so a tolerance of 0.01 ms accepts only the one asked for.
            const bool found = image != nullptr && std::abs (image->getTime() - time) < 0.01;
            client.cache->unlockAll();
            if (found)
                return true;
            pool.wake();
            juce::Thread::yield();
        }
        return false;
    }

    static constexpr int size = 1920 * 1080 * 4;
    Client client;
    // Each cache holds 20 pictures of 8,294,400 bytes, about 166 MB on the heap.
    video::FrameCache first { (std::uint64_t) size * 20, size, video::FrameCache::Storage::heap };
    video::FrameCache second { (std::uint64_t) size * 20, size, video::FrameCache::Storage::heap };
    // Declared last, so it is destroyed first, while the client and the caches it works with still
    // exist.
    video::SourceVideoServerPool pool { client, AV_PIX_FMT_BGRA, true };
};

void CueJumpFromThePool (benchmark::State& state)
{
    // In milliseconds: 3000 / 40 makes this picture 75 of the 100, inside the clip and far from
    // the playing position, picture 10 at 400 ms.
    const double cue = 3000.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new pool each time, since the cue picture left in a cache by the last jump would make
        // the next one look instant.
        auto setUp = std::make_unique<PoolOverFile>();
        setUp->client.position = 400.0;
        const bool playing = setUp->waitFor (400.0);
        setUp->pool.setCuePosition (cue, false);
        auto* cueServer = setUp->pool.getServer (video::SourceVideoServerPool::cueSlot);
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
        // Waits until the server in the cue slot has taken the cue as its seek target, so that
        // handing over the request is not timed.
        while (cueServer->getSeekTarget() != cue && juce::Time::getMillisecondCounterHiRes() < deadline)
            juce::Thread::yield();
        state.ResumeTiming();

        // Only the jump is timed: the position changes and the wait ends when the cue picture is
        // there.
        setUp->client.position = cue;
        const bool jumped = setUp->waitFor (cue);
        state.PauseTiming();
        // Timing cannot resume once the run is marked failed: the run ends here instead.
        if (! playing || ! jumped || setUp->pool.getCurrentServer() != cueServer)
        {
            // The jump counts only if playback ran first, the picture came in time, and the
            // current server is now the one that stood in the cue slot. A picture decoded by
            // another server would measure an ordinary seek.
            state.SkipWithError ("the cue picture did not come from the parked server");
            break;
        }
        // The pool and its caches are torn down while the clock is stopped.
        setUp.reset();
        state.ResumeTiming();
    }
}

// Real time is needed because ffmpeg runs as a child process, whose work does not show in this
// program's own processor time. The small fixed counts keep these long runs short.
BENCHMARK (DecoderServer1080p)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (FfmpegNull1080p)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (RecorderEncoder720p)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (FfmpegX264_720p)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK (CueJumpFromThePool)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();

} // namespace media_benchmark
