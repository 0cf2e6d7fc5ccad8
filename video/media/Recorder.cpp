/*
 * Records a take: frames are read back into blocks of a FrameCache store, encoded to a video-only
 * file, and at the end joined with the sound. start() prepares size, store and encoder;
 * captureFrame() accepts a frame by its time and either writes it at once or, with a threaded
 * encoder, queues it for run(). The two sides share a pair of queues that drainQueue() swaps under
 * queueLock. stop() leads to finish(), on the thread or directly, which completes the files, gives
 * the store back and drops the listeners.
 */
#include "video/media/Recorder.h"

#include "video/core/FrameCache.h"
#include "video/media/ExclusiveFile.h"
#include "video/media/RecordMuxerFfmpeg.h"
#include "video/media/RecorderEncoderX264.h"

#include <algorithm>
#include <cmath>

namespace video
{

namespace recorder
{
/** A notification that runs a call on each listener. */
class Call final : public core::Notification<Recorder, RecorderListener>
{
public:
    // Holds only a reference to the function, so it must not outlive the send() that made it.
    explicit Call (const std::function<void (RecorderListener&)>& f) : function (f) {}
    void apply (Recorder*, RecorderListener* listener) override { function (*listener); }

private:
    const std::function<void (RecorderListener&)>& function;
};

// Milliseconds of a steady counter, not the time of day; takeStart, takeEnd and the shown moments
// are on this scale.
double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** Beside the store, never deleted: the store itself is made anew when it is short, so a lock on
    it would not outlive that. */
std::unique_ptr<exclusive_file::Lock> lockStore (const juce::File& store)
{
    auto lock = std::make_unique<exclusive_file::Lock> (store.getSiblingFile (store.getFileName() + ".lock"));
    return lock->isHeld() ? std::move (lock) : nullptr;
}
} // namespace recorder

Recorder::Recorder (int presetIndex, std::unique_ptr<RecorderEncoder> chosenEncoder)
    : juce::Thread ("VideoRecorder"),
      encoder (chosenEncoder != nullptr ? std::move (chosenEncoder) : std::make_unique<RecorderEncoderX264>()),
      preset (presetIndex)
{
}

// With a threaded encoder stop() only signals, so the wait lets the thread finish its file. Queued
// blocks are given back after that, while the store still exists.
Recorder::~Recorder()
{
    stop();
    stopThread (60000);
    discardQueued();
}

// An unknown index gives 0 x 0, which fitToPreset() takes as "no limit".
std::pair<int, int> Recorder::getPresetSize (int index) noexcept
{
    static constexpr std::pair<int, int> sizes[] { { 426, 240 },   { 640, 360 },   { 854, 480 },  { 1280, 720 },
                                                   { 1920, 1080 }, { 2560, 1440 }, { 3840, 2160 } };
    return index >= 0 && index < 7 ? sizes[index] : std::pair<int, int> { 0, 0 };
}

juce::File Recorder::getStoreFile()
{
    const auto folder = exclusive_file::privateTempFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (storeFileName);
}

// The cache object is a temporary, made only for its effect on the file and gone before the lock
// is released. Its frame size does not bind a recording: prepareStore() opens the store with its
// own.
void Recorder::createCacheFileIfMissing()
{
    const auto file = getStoreFile();
    if (file == juce::File() || file.exists())
        return;
    if (const auto lock = recorder::lockStore (file))
        FrameCache (storeBytes, 640 * 360 * 4, FrameCache::Storage::mappedFile, file.getFullPathName());
}

// The lock is needed because the recorder's thread also walks the list, in send().
void Recorder::addListener (RecorderListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    Notifier::addListener (listener);
}

void Recorder::removeListener (RecorderListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    Notifier::removeListener (listener);
}

// The listeners run on the calling thread, which may be the recorder's own, and with the lock
// held: another thread that adds or removes a listener waits for them. The lock is re-entrant, so
// a listener that does so from its own callback does not block itself.
void Recorder::send (const std::function<void (RecorderListener&)>& function)
{
    const juce::ScopedLock sl (listenerLock);
    recorder::Call call (function);
    Notifier::notify (this, call);
}

// Shrinks the size into the preset, keeping its shape and never enlarging it. 1920x1200 in
// 1280x720 is narrower than the preset, so the height becomes 720 and the width 1152; 1920x800 is
// wider, so the width becomes 1280 and the height 533, cut down to a whole number.
void Recorder::fitToPreset()
{
    const auto [pw, ph] = getPresetSize (preset);
    auto w = width.load(), h = height.load();
    if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0)
        return;
    const auto aspect = (double) w / h;
    if ((double) pw / ph > aspect)
    {
        h = std::min (h, ph);
        w = (int) (h * aspect);
    }
    else
    {
        w = std::min (w, pw);
        h = (int) (w / aspect);
    }
    width = w;
    height = h;
}

// Must follow fitToPreset(), whose size sets the bytes of a frame: four per pixel, 3686400 for
// 1280x720.
void Recorder::prepareStore()
{
    frameBytes = width.load() * height.load() * 4;
    if (frameStore != nullptr && frameStore->getTotalSize() == storeBytes && frameStore->getFrameSize() == (std::uint64_t) frameBytes)
    {
        frameStore->reset();
        return;
    }
    // The store goes before its lock, so that no other process can take the file while it is still
    // in use here.
    frameStore.reset();
    storeLock.reset();
    // In the user's own folder the store's fixed name is safe, for one process at a time: while
    // another records there (a second copy, a test beside this one), or without the folder, the
    // store lives in memory.
    const auto file = memoryStore ? juce::File() : getStoreFile();
    storeLock = file != juce::File() ? recorder::lockStore (file) : nullptr;
    frameStore = storeLock != nullptr
                     ? std::make_unique<FrameCache> (storeBytes, (std::uint64_t) frameBytes, FrameCache::Storage::mappedFile,
                                                     file.getFullPathName())
                     : std::make_unique<FrameCache> (storeBytes, (std::uint64_t) frameBytes, FrameCache::Storage::heap);
}

bool Recorder::start (const juce::String& newOutput, const juce::String& newAudio, const juce::String& newExtras, int w, int h,
                      std::optional<double> takeStartMs)
{
    // For a threaded encoder this only asks the thread to end; the wait below is what makes it
    // safe to reset the state the thread reads.
    if (isRecording())
        stop();
    stopThread (60000); // the last recording's thread finishes its file first
    stopping = false;
    // No end is known yet, so no frame counts as too late.
    takeEnd = std::numeric_limits<double>::infinity();
    width = w;
    height = h;
    fitToPreset();
    prepareStore();
    // The encoder is opened last, so no output is begun for an empty size or an unusable store.
    if (width.load() <= 0 || height.load() <= 0 || ! frameStore->isValid()
        || ! encoder->open (newOutput.toStdString(), width.load(), height.load()))
        return false; // never reported as recording
    takeStart = takeStartMs.value_or (recorder::now());
    // Lets the first frame pass the interval test whatever its time.
    lastCaptureTime = -std::numeric_limits<double>::infinity();
    outputPath = newOutput;
    audioPath = newAudio;
    extraFiles = newExtras;
    droppedFrames = 0;
    writeFailed = false;
    // Set once the take's state is complete, since capturing is refused until then.
    recording = true;
    if (encoder->isThreaded())
        startThread();
    send ([this] (RecorderListener& l) { l.recordingStarted (this, { {}, outputPath }); });
    return true;
}

// With a sound clock the pictures follow the sound actually written: a take begun at 5000 with
// 1200 ms of sound stands at 6200, whatever the system's clock says.
double Recorder::takeNow() const noexcept
{
    return soundClock != nullptr ? takeStart + soundClock->getSoundWrittenMs() : recorder::now();
}

// A picture shown 16 ms ago gets a moment 16 ms before takeNow(). A moment in the future, or one
// that is no finite number, counts as now.
double Recorder::takeMomentShown (std::optional<double> shownAtMs) const noexcept
{
    // How long ago the picture's moment was is measured on the system's clock: over a pass or
    // two the sound's clock and the system's part by no more than a fraction of a millisecond.
    const auto now = recorder::now();
    const auto ago = shownAtMs.has_value() && std::isfinite (*shownAtMs) ? std::max (0.0, now - *shownAtMs) : 0.0;
    return takeNow() - ago;
}

// Asks without claiming anything; acceptFrame() still decides, as it also knows the take's limits
// and the room in the store.
bool Recorder::isRecordingLongEnough() const
{
    return isRecording() && ! stopping.load() && takeNow() - lastCaptureTime >= captureIntervalMs;
}

// The timestamp counts from the take's start, takeEnd on the clock itself, hence the sum.
bool Recorder::isAfterTakeEnd (std::int64_t timestampMs) const noexcept
{
    return takeStart + (double) timestampMs > takeEnd.load();
}

// Gives 0 while no end has been set.
std::int64_t Recorder::takeLengthMs() const noexcept
{
    const auto end = takeEnd.load();
    return std::isfinite (end) ? (std::int64_t) (end - takeStart) : 0;
}

bool Recorder::acceptFrame (double time)
{
    if (! isRecording() || stopping.load())
        return false;
    if (std::floor (time - lastCaptureTime) < captureIntervalMs || time < takeStart || time > takeEnd.load())
        return false;
    // Noted before the store is checked, so a dropped frame uses up its interval too: a full store
    // costs one count per interval, not one per attempt.
    lastCaptureTime = time;
    // Without a thread the block is given back before captureFrame() returns, so only queued
    // frames can fill the store.
    if (encoder->isThreaded() && frameStore->getNumFree() < 1)
    {
        const auto dropped = droppedFrames.fetch_add (1) + 1;
        send ([this, dropped] (RecorderListener& l) { l.framesDropped (this, dropped); });
        return false;
    }
    return true;
}

// A block taken from the store is released on exactly one path: here when the read-back fails, in
// writeNow() after encoding, or in discardQueued().
bool Recorder::captureFrame (const std::function<bool (std::uint8_t*, int, int)>& readBack, std::optional<double> shownAtMs)
{
    if (! acceptFrame (takeMomentShown (shownAtMs)))
        return false;
    // The frame's time is the moment it shows, as it was accepted: frames stay at least 40 ms
    // apart, however long their read-back takes.
    const auto timestamp = (std::int64_t) (lastCaptureTime - takeStart);
    ++capturedFrames;
    auto* block = static_cast<std::uint8_t*> (frameStore->acquire ((std::uint64_t) frameBytes));
    if (block == nullptr)
        return false;
    if (! readBack (block, width.load(), height.load()))
    {
        frameStore->release (block);
        return false;
    }
    const QueuedFrame frame { block, timestamp, (std::uint32_t) capturedFrames };
    if (! encoder->isThreaded())
        return writeNow (frame);
    // Only the pointer is queued, the pixels stay in their block. input itself is read under the
    // lock because drainQueue() swaps it.
    const std::lock_guard<std::mutex> guard (queueLock);
    input->push_back (frame);
    return true;
}

// The block goes back to the store whether or not the write worked. A failure is remembered, so
// finishFiles() reports it even if later frames succeed.
bool Recorder::writeNow (const QueuedFrame& frame)
{
    // A frame taken as the take ended, before this recorder heard of the end, is left out too
    // (which is no failure).
    const RecorderFrame pixels { frame.pixels, width.load(), height.load(), width.load() * 4 };
    const auto written = isAfterTakeEnd (frame.timestampMs) || encoder->writeFrame (pixels, frame.timestampMs, frame.frameIndex);
    frameStore->release (frame.pixels);
    if (! written)
        writeFailed = true;
    return written;
}

// Counts both queues, since the one being drained still holds frames. Three frames of 1280x720 are
// 11059200 bytes.
std::int64_t Recorder::getQueuedBytes() const
{
    auto* self = const_cast<Recorder*> (this);
    const std::lock_guard<std::mutex> guard (self->queueLock);
    return (std::int64_t) (queues[0].size() + queues[1].size()) * frameBytes;
}

// The swap relies on output being empty, as the last call left it; that keeps the frames in order.
void Recorder::drainQueue()
{
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        std::swap (input, output);
    }
    // The capturing side appends to the other queue meanwhile; this one is the thread's alone.
    while (! output->empty())
    {
        // Encoding happens outside the lock, so capturing never waits for it. Only the removal is
        // locked, because getQueuedBytes() reads the sizes of both queues.
        writeNow (output->front());
        const std::lock_guard<std::mutex> guard (queueLock);
        output->pop_front();
    }
}

void Recorder::run()
{
    while (! threadShouldExit())
    {
        drainQueue();
        juce::Thread::sleep (1);
    }
    send ([this] (RecorderListener& l) { l.recordingStopping (this); });
    // Takes the frames queued since the last round; stop() has set stopping before the signal, so
    // no new ones are accepted.
    drainQueue();
    finish();
}

// The exchange lets only one caller through. With a running thread this returns at once, and
// isRecording() stays true until the thread has completed the files.
void Recorder::stop()
{
    if (! isRecording() || stopping.exchange (true))
        return;
    if (encoder->isThreaded() && isThreadRunning())
    {
        signalThreadShouldExit();
        return;
    }
    finish();
}

void Recorder::fail (const juce::String& reason)
{
    send ([this, &reason] (RecorderListener& l) { l.recordingFailed (this, reason); });
}

void Recorder::finishFiles()
{
    // finish() stands first in the test so that the encoder ends its file even after a failed
    // write. The muxer needs that file complete.
    if (! encoder->finish (takeLengthMs()) || writeFailed.load())
    {
        fail ("The video could not be written: " + outputPath);
        return;
    }
    send ([this] (RecorderListener& l) { l.muxingStarted (this); });
    RecordMuxerFfmpeg muxer (keepAudioFile.load());
    muxer.mux (audioPath, outputPath);
    // Sent after a failed mux as well; success is told by recordingFinished.
    send ([this] (RecorderListener& l) { l.muxingFinished (this); });
    if (! muxer.succeeded())
    {
        const auto& unmoved = muxer.getUnmovedFile();
        fail (unmoved == juce::File() ? "The sound could not be added to the video: " + outputPath + " (" + muxer.getFailure() + ")"
                                      : "The recording could not replace " + outputPath + "; it is kept whole as "
                                            + unmoved.getFullPathName());
        return;
    }
    const auto files = extraFiles + ";" + (keepAudioFile.load() ? audioPath + ";" : juce::String()) + outputPath;
    const auto duration = encoder->lastTimestampMs();
    send ([this, &files, duration] (RecorderListener& l) { l.recordingFinished (this, files, duration); });
}

void Recorder::discardQueued()
{
    const std::lock_guard<std::mutex> guard (queueLock);
    for (auto& queue : queues)
    {
        for (auto& frame : queue)
            if (frameStore != nullptr)
                frameStore->release (frame.pixels);
        queue.clear();
    }
}

// The order matters: queued blocks return to the store before it is destroyed, and the store goes
// before its lock. recording is cleared only after the files are done and the store is released.
void Recorder::finish()
{
    send ([this] (RecorderListener& l) { l.recordingStopping (this); });
    finishFiles();
    discardQueued();
    frameStore.reset();
    storeLock.reset();
    outputPath.clear();
    recording = false;
    const juce::ScopedLock sl (listenerLock);
    // Walks a copy, since each removal changes the list. Listeners serve one recording and must be
    // added again for the next.
    const auto listeners = getListeners();
    for (auto* listener : listeners)
        Notifier::removeListener (listener);
}

} // namespace video
