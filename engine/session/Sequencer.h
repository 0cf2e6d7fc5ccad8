#pragma once

#include "engine/audio/AudioStateRelay.h"
#include "engine/pads/PadSequence.h"
#include "engine/pads/SequenceDriver.h"
#include "engine/session/PadSequenceFile.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include <vector>

namespace marlowfen_engine
{

/** Records and plays a pattern of drumming-pad hits attached to one grid pad. Playback follows the
    pad's own play position: each block the pad's processor hands its progress through the sequence
    (0 .. 1) and the clock's beat count to process, which tells the owner to hit or release the
    drumming pads whose time has come. A recording stamps the hits handed to recordEvent with the
    clock's position at the next block and, at its end, is written as a MIDI file.

    Threads: process runs on the audio thread and never allocates, waits or calls the system; it
    shares the sequences with load under a spin lock that it only tries (a block that finds it taken
    plays nothing, and load holds it for a pointer swap). play, stop, startQuantizedRecording and
    endRecording only set flags: any thread. Everything else on the message thread; the owner hears
    the end of playback and of a recording there. */
class Sequencer : public SequenceDriver,
                  private AudioStateRelay::Receiver
{
public:
    static constexpr double ticksPerBeat = PadSequence::ticksPerBeat;
    /** Hits a recording keeps; later ones are dropped, as are hits beyond the waiting room of one block. */
    static constexpr int maxRecordedEvents = 4096, maxWaitingEvents = 512;
    enum State { playingState = 0, recordingState = 1, idleState = 2 };

    /** The grid pad that carries the sequence. */
    class SequenceOwner
    {
    public:
        virtual ~SequenceOwner() = default;
        /** Hit (on) or release a drumming pad. Audio thread. */
        virtual void playPadEvent (bool on, int padIndex) = 0;
        virtual void sequencePlaybackEnded() {}
        virtual void sequenceRecorded (const juce::String& midiFilePath) = 0;
        virtual void sequenceRecordingFailed() {}
        /** Whether the drumming pad plays in hold-loop mode, where events of a group are skipped. Audio thread. */
        virtual bool isHoldLoopPad (int /*padIndex*/) const { return false; }
    };

    explicit Sequencer (SequenceOwner& owner);
    ~Sequencer() override;

    /** Stops playback and reads the file in place of the loaded sequence; false (and no sequence)
        when the file is no readable pad sequence. */
    bool load (const juce::File& midiFile);
    /** Takes a sequence already read; its events are sorted and marked as a file's are. */
    void setSequence (PadSequence newSequence);
    void clearSequence();
    bool hasSequence() const noexcept { return sequence != nullptr; }
    double getLengthBeats() const noexcept { return sequence != nullptr ? sequence->lengthTicks / ticksPerBeat : 0.0; }
    /** The loaded sequence, null without one. */
    const PadSequence* getSequence() const noexcept { return sequence.get(); }

    /** Any thread. */
    void play() noexcept;
    void stop() noexcept;
    bool isPlayRequested() const noexcept { return playRequested.load(); }
    State getState() const noexcept { return state.load(); }

    /** Playback quantisation in beats; 0 plays the hits where they were. Any thread. */
    void setPlaybackQuantize (double beats) noexcept;
    double getPlaybackQuantize() const noexcept { return playbackQuantizeBeats.load(); }
    void setSampleRate (double rate) noexcept override { sampleRate = rate; }

    /** Ignored (false) while recording or while the last recording is not yet written, and for a
        length that is not a positive number. With waitForQuantize the recording waits for
        startQuantizedRecording. */
    bool startRecording (const juce::String& path, double beats, bool waitForQuantize);
    /** Any thread. */
    void startQuantizedRecording() noexcept { waitingForQuantize.store (false); }
    /** Ends the recording at the position the next block reaches. Any thread. */
    void endRecording() noexcept;
    bool isRecording() const noexcept { return recording.load(); }
    bool needsClock() const noexcept override { return recording.load(); }
    /** Ends the recording without writing anything. Any thread. */
    void cancelRecording() noexcept;
    /** 0 .. 1 while recording, else 0. Any thread. */
    double getRecordProgress() const noexcept;
    /** A hit (on) or release to be stamped by the next block. */
    void recordEvent (int padIndex, bool on);

    /** Once per audio block: progress of the pad through the sequence (0 .. 1) and the clock's beat count. */
    void process (double progress, double clockBeats) noexcept override;

private:
    struct WaitingEvent { int padIndex; bool on; };

    SequenceOwner& owner;
    double sampleRate = -1.0;
    juce::SpinLock sequenceLock;
    std::unique_ptr<PadSequence> sequence, playSequence, recordSequence;

    // Audio thread (under the lock while load may run).
    std::vector<int> playOrder, padOrder;
    std::vector<double> placeShift;
    std::size_t currentEvent = 0;
    double playPositionTicks = 0.0, appliedQuantizeBeats = -1.0, recordStartBeat = 0.0;
    bool recordStarted = false;
    std::bitset<PadSequenceFile::padCount> heldPads;

    std::atomic<State> state { idleState };
    std::atomic<bool> playRequested { false }, restartRequested { false }, recording { false },
                      endRecordingRequested { false }, waitingForQuantize { false },
                      playbackEnded { false }, recordingEnded { false }, recordingCancelled { false };
    std::atomic<double> playbackQuantizeBeats { 0.0 }, recordLengthTicks { 0.0 }, recordPositionTicks { 0.0 };
    juce::String recordPath;

    juce::AbstractFifo waitingFifo { maxWaitingEvents };
    std::array<WaitingEvent, maxWaitingEvents> waiting {};

    void installSequence (std::unique_ptr<PadSequence> loaded);
    void enterState (State next) noexcept;
    void preparePlayback() noexcept;
    void advanceTo (double ticks) noexcept;
    void releaseHeldPads() noexcept;
    void sendEvent (const PadSequenceEvent& event) noexcept;
    void quantisePlayCopy (double beats) noexcept;
    void sortPlayOrder() noexcept;
    void processRecording (double clockBeats) noexcept;
    void setRecordPosition (double ticks) noexcept;
    void stampWaitingEvents (double ticks) noexcept;
    void finishRecording();
    void handleRelayedState() override;
};

} // namespace marlowfen_engine
