#pragma once

#include "engine/pads/PadAudioProcessor.h"
#include "ombra/OmbraAudioProcessor.h"
#include "ombra/media/SampleMemoryReadWriter.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace ombra
{
class ExtendedAudioFormatReader;
}

namespace marlowfen_engine
{

/** Records the input into a pad: a take of a whole number of beats, mixed with what the pad plays
    meanwhile, becomes the pad's clip. With loop it keeps recording pass after pass, each pass over
    the previous one, which the pad plays. The finished take is also written as a 16-bit WAV stream.
    The buffer given to processBlock is left as it was found.

    A take that reaches its length leaves the pad as it would be had it played the take all along:
    a pad in loop mode goes on round its take from the sample after the take's last, heard from that
    sample when the pads render after the recorder, else from the next block on; any other pad
    stops. A take the performer stops leaves the pad stopped.

    Two record slots take turns: the pad plays one while the other is recorded. Both are allocated by
    prepareRecording, never on the audio thread. A take's samples live as long as the last of the
    pad's clip, the slot and the file being written that uses them, and are freed once by the last.

    Threads: processBlock and prepareToPlay on the audio thread; the rest on the message thread.
    Completing a stopped take, writing it and deleting clips run on the message thread. The
    message thread holds the lock only for short hand-overs and tells parameter listeners after
    letting it go; processBlock only tries it and skips (and counts) a block that finds it taken. */
class RecordSampleAudioProcessor : public ombra::OmbraAudioProcessor,
                                   private juce::AsyncUpdater
{
public:
    static constexpr double maxTakeSeconds = 20.0;

    RecordSampleAudioProcessor();
    ~RecordSampleAudioProcessor() override;

    /** The clock whose tempo sets the take's length; not owned, may be null. Before recording. */
    void setBeatClock (clocks::BeatClock* clock) noexcept { beatClock.store (clock); }

    /** Readies a take of `beats` beats into the pad (with loop into a pad that has a clip: the clip's
        own beats, recorded over it). Takes the stream (may be null: nothing is written). False, with
        nothing changed and the stream deleted, while another take is under way or when the pad, the
        tempo or the length cannot make a take. */
    bool prepareRecording (PadAudioProcessor* target, juce::OutputStream* stream, int beats, bool loop);
    /** Starts the prepared take at the next block; false when nothing is prepared for that pad. */
    bool startRecording (PadAudioProcessor* target);
    /** Starts the prepared take at the next block, from any thread: the audio thread calls it at the
        pad's grid point of that quantise index, or ahead of it when `ahead` (an early hit is caught),
        atomic stores and nothing else. The take's first sample is then that grid point, its samples
        before the point at its end: a loop played from its start lands on the grid. */
    void requestStart (int gridIndex, bool ahead) noexcept;
    /** Ends the take: the pad keeps what was recorded, completed from what it played before. */
    void stopRecording();
    /** At the start of every block, before any pad renders: a pad that plays on from a take that
        ended in the last block is heard from this block on, whichever of the pads and the recorder
        renders first (the session runs the recorder after the pads when it records the drumming
        pads). processBlock does it too. Audio thread. */
    void handOverEndedTake() noexcept;
    bool isRecording() const noexcept { return getParameter (0) >= 0.5f; }
    /** From prepareRecording until the take is the pad's clip (or cancelled). */
    bool isTakeUnderWay() const;
    /** Cancels: the pad gets its clip back as before the take, and every record buffer is freed. */
    void reset();
    /** Blocks left out because the message thread held the lock. Any thread. */
    int getDroppedBlocks() const noexcept { return droppedBlocks.load (std::memory_order_relaxed); }

    /** Called on the message thread when the take's file is written: empty on success, else why not.
        A take whose file could not be written leaves the pad with the clip it had before the take. */
    std::function<void (const juce::String& status)> onTakeWritten;

    /** The samples of one take (record slots hold one each). */
    static inline std::atomic<int> liveTakes { 0 };
    /** Samples in a take of that many beats: at most 20 s, rounded up to whole blocks; 0 for none. Any thread. */
    static juce::int64 takeLengthFor (int beats, double bpm, double rate, int blockSize) noexcept;
    juce::int64 getTakeLength() const;
    /** How much of the running take is recorded, 0..1 (the pass of a looped take). Any thread. */
    double getTakeProgress() const noexcept { return takeProgress.load (std::memory_order_relaxed); }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** processBlock for a block whose pads render after the recorder: a take that ends inside it
        plays on in the same block from the sample after its last, where processBlock's plays on
        from the next block (the pads rendered this one already). Audio thread. */
    void processBlockBeforeThePads (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

private:
    struct Slot
    {
        std::shared_ptr<juce::AudioBuffer<float>> samples;
        std::unique_ptr<ombra::MediaSource> source;   // null while the pad holds it
        ombra::MediaSource* view = nullptr;            // the slot's source, wherever it is
    };

    void handleAsyncUpdate() override;

    // Audio thread, under the lock.
    void setTargetLength();
    /** Where in the take the block's first sample goes: its distance from the grid point asked for. */
    juce::int64 startPositionOnTheGrid (int numSamples) const noexcept;
    /** Free of the grid for the passes of a take, on it for a take that plays on. */
    void startTargetAt (juce::int64 position, bool onTheGrid);
    void recordChunk (const juce::AudioBuffer<float>& input, int from, int count);
    void renderTarget (int from, int count);
    void recordInto (const juce::AudioBuffer<float>& input, int from, int scratchFrom, int count);
    void swapSlots();
    /** The take is complete at that sample of the block, with that many samples of it still to come. */
    void endTake (int endsAt, int restOfBlock);
    void playOnFromTake (int endsAt, int restOfBlock);
    void finishHandOver();
    void requestStopStep();
    void detach();
    /** Under the lock, from either thread. */
    void installInTarget (Slot& slot);
    void takeBack (std::unique_ptr<ombra::MediaSource> previous);
    void handOver (std::unique_ptr<ombra::MediaSource> source);

    // Message thread.
    void makeSlot (Slot& slot, int channels, juce::int64 length, double rate, int block);
    void giveBackSavedClip();
    void completeTake();
    /** Fills that stretch of the take from the pad's old clip, else from the previous pass. */
    static void completeFrom (juce::AudioBuffer<float>& take, ombra::ExtendedAudioFormatReader* padClip,
                              const juce::AudioBuffer<float>* previousPass, int from, int count);
    void writeTake();
    /** The file of the take could not be written: the pad gets its clip back, now or when the take
        is detached. */
    void takeNotWritten();
    /** Under the lock: the take into the pad begins, writing from that sample of the take. */
    bool beginTake (PadAudioProcessor* pad, juce::int64 startPosition);
    void forgetClipBeforeTake();
    /** Tells how the writing went, once the take is the pad's (or was undone). */
    void reportWrite();
    void deleteHandedOver();

    juce::CriticalSection lock;   // held by processBlock for the block and by the message-thread calls
    std::atomic<int> droppedBlocks { 0 };
    std::atomic<double> takeProgress { 0.0 };
    std::atomic<clocks::BeatClock*> beatClock { nullptr };
    PadAudioProcessor* target = nullptr;
    std::unique_ptr<juce::OutputStream> outputStream;
    /** Takes being written, each with whether its callback has run. Message thread. */
    std::vector<std::pair<std::unique_ptr<ombra::SampleMemoryReadWriter>, bool>> writers;

    bool loop = false, overdubOnExisting = false;
    int lengthInBeats = 0;
    double bpm = 0.0, sampleRate = 44100.0, savedBpm = 0.0;
    int savedBeats = 0;
    int blockSize = 0;
    /** The take's sample 0 is its grid point: a take started ahead of it writes from near its end
        and wraps; passRecorded counts the samples of the pass under way. */
    juce::int64 takeLength = 0, writePosition = 0, passRecorded = 0;
    juce::AudioBuffer<float> scratch;

    std::array<Slot, 2> slots;
    int currentSlot = 1, otherSlot = 0;
    /** The pad's clip before the take: still the pad's until the first swap, then kept until the
        take is final, so that a cancel can give it back. */
    ombra::MediaSource* savedSource = nullptr;
    std::unique_ptr<ombra::MediaSource> retiredSource;
    /** Clips handed from the audio thread to the message thread for deletion. */
    std::array<std::unique_ptr<ombra::MediaSource>, 4> toDelete;

    /** While the take's file is written, the pad's clip from before the take is kept, with the take
        that replaced it, so that a failed write can undo the take. Under the lock. */
    bool keepClipUntilWritten = false, writeFailed = false, writeReportPending = false;
    juce::String writtenStatus;
    std::unique_ptr<ombra::MediaSource> clipBeforeTake;
    const ombra::MediaSource* installedTake = nullptr;
    PadAudioProcessor* writtenTarget = nullptr;
    double clipBeforeBpm = 0.0;
    int clipBeforeBeats = 0;

    /** playsOn: the pad goes on round the take that reached its length; handOverPending: it is still
        flagged as recording, unheard, until the next block. */
    bool wasRecording = false, swapPending = false, playsOn = false, handOverPending = false;
    /** Audio thread: the pads render the block under way after the recorder. */
    bool padsRenderAfter = false;
    std::atomic<bool> stopPending { false }, detachPending { false }, startRequested { false }, startAhead { false };
    std::atomic<int> startGrid { clocks::BeatClock::noQuantize };
};

} // namespace marlowfen_engine
