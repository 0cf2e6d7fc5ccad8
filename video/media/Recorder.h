#pragma once

#include "video/media/ExclusiveFile.h"

#include "base/core/Notifier.h"
#include "video/media/RecorderEncoder.h"
#include "video/media/RecorderListener.h"
#include "video/media/RecordingSoundClock.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace video
{

class FrameCache;

/** Records the rendered output with the performance's sound into an MPEG-4 file. The render
    thread offers it a frame per rendered frame; it takes one every 40 ms at most into a block of
    its frame store, and its thread "VideoRecorder" encodes the frames. On stop the encoder's file
    is completed, the WAV recorded meanwhile is added to it, and the listeners hear the files.

    Listeners are dropped at the end of every recording. */
class Recorder : public core::Notifier<Recorder, RecorderListener>, private juce::Thread
{
public:
    static constexpr int captureIntervalMs = 40;
    static constexpr std::uint64_t storeBytes = 0x6400000;
    static constexpr const char* storeFileName = "zentrova_recordercache_x64.mem";

    /** preset: the output-size preset (see getPresetSize). A null encoder means the H.264 one. */
    explicit Recorder (int preset, std::unique_ptr<RecorderEncoder> encoder = nullptr);
    ~Recorder() override;

    /** The size of a preset index, 0 × 0 for none. */
    static std::pair<int, int> getPresetSize (int preset) noexcept;
    /** Makes the store's file once, so that the first recording does not pay for it. */
    static void createCacheFileIfMissing();
    /** The user's own folder the store lives in (see exclusive_file::privateTempFolder). */
    static juce::File getStoreFile();

    /** Render thread, before start: the take's sound, which the frames are timed on from the
        take's start. Without one (null) they are timed on the system's clock. */
    void setSoundClock (const RecordingSoundClock* clock) noexcept { soundClock = clock; }
    /** Starts recording into outputPath (which must not exist yet) the sound being written to
        audioPath; false, and idle, when the encoder cannot open the file. Frames are timed from
        takeStartMs (juce::Time::getMillisecondCounterHiRes), the moment the sound began: a
        recorder started late shows its first frame from then. Without it, from the file's open.
        The take's moments (its start, its end, the moment a frame shows) are on that clock's
        scale; with a sound clock the take's moment now is its start and the sound written since. */
    bool start (const juce::String& outputPath, const juce::String& audioPath, const juce::String& extraFiles, int width,
                int height, std::optional<double> takeStartMs = std::nullopt);
    /** Any thread: the take's sound ended at this moment (the take's, as start). Frames taken later
        are not written, and the last one is shown until then: the picture lasts as long as the
        sound, however late the stop comes. */
    void endTakeAt (double takeEndMs) noexcept { takeEnd.store (takeEndMs); }
    void stop();
    bool isRecording() const noexcept { return recording.load(); }
    /** Asked to stop: the file is being finished. */
    bool isStopping() const noexcept { return stopping.load(); }
    bool isRecordingLongEnough() const;

    /** Render thread: takes a frame when one is due; readBack fills the given block with the
        frame's BGRA pixels, top row first, width × 4 bytes a row, and answers whether it could.
        shownAtMs (juce::Time::getMillisecondCounterHiRes): the moment whose sound the picture
        shows (it was drawn a pass ago, and waits for its sound to be heard, which the take's sound
        does not); the frame is timed at the take's moment then, and none shows a moment before
        the take's start. Without it, a moment to come or one that is no number: now. */
    bool captureFrame (const std::function<bool (std::uint8_t* pixels, int width, int height)>& readBack,
                       std::optional<double> shownAtMs = std::nullopt);

    int getWidth() const noexcept { return width.load(); }
    int getHeight() const noexcept { return height.load(); }
    void setKeepAudioFile (bool keep) noexcept { keepAudioFile.store (keep); }
    /** True until the file of the last recording is finished (its thread still runs). */
    bool isFinishing() const { return isThreadRunning(); }
    /** Keeps the frame store in memory rather than in the store's file: for a recorder that starts
        while another one still reads frames from that file. Before start. */
    void useMemoryStore() noexcept { memoryStore = true; }
    bool isKeepingAudioFile() const noexcept { return keepAudioFile.load(); }
    int getDroppedFrameCount() const noexcept { return droppedFrames.load(); }
    std::int64_t getQueuedBytes() const;

    static const char* getRecordedAudioFormatName() noexcept { return "WAV"; }
    static const char* getRecordedVideoExtension() noexcept { return "mp4"; }

    void addListener (RecorderListener* listener);
    void removeListener (RecorderListener* listener);

private:
    struct QueuedFrame
    {
        std::uint8_t* pixels;
        std::int64_t timestampMs;
        std::uint32_t frameIndex;
    };
    using Queue = std::deque<QueuedFrame>;

    void run() override;
    void fitToPreset();
    void prepareStore();
    /** Whether a frame showing the take's moment given is due and has room. */
    bool acceptFrame (double takeMoment);
    /** The take's moment now. */
    double takeNow() const noexcept;
    /** The take's moment a picture shows that shows the system clock's moment given. */
    double takeMomentShown (std::optional<double> shownAtMs) const noexcept;
    bool isAfterTakeEnd (std::int64_t timestampMs) const noexcept;
    /** The take's end from its start, 0 while it is not known. */
    std::int64_t takeLengthMs() const noexcept;
    bool writeNow (const QueuedFrame& frame);
    void drainQueue();
    void finish();
    void finishFiles();
    void discardQueued();
    void send (const std::function<void (RecorderListener&)>& call);
    void fail (const juce::String& reason);

    std::unique_ptr<RecorderEncoder> encoder;
    const int preset;
    juce::String outputPath, audioPath, extraFiles;
    std::atomic<bool> recording { false }, stopping { false }, keepAudioFile { false };
    bool memoryStore = false;
    const RecordingSoundClock* soundClock = nullptr;
    double lastCaptureTime = 0.0; // the take's moment the last frame showed
    double takeStart = 0.0;
    std::atomic<double> takeEnd { std::numeric_limits<double>::infinity() };
    int capturedFrames = 0;
    std::atomic<int> width { -1 }, height { -1 };
    int frameBytes = -1;
    /** Held while frameStore lives in the store file: the file has one name for the user. */
    std::unique_ptr<exclusive_file::Lock> storeLock;
    std::unique_ptr<FrameCache> frameStore;
    std::mutex queueLock;
    Queue queues[2];
    Queue* input = &queues[0];
    Queue* output = &queues[1];
    std::atomic<int> droppedFrames { 0 };
    std::atomic<bool> writeFailed { false };
    juce::CriticalSection listenerLock;

    JUCE_DECLARE_NON_COPYABLE (Recorder)
};

} // namespace video
