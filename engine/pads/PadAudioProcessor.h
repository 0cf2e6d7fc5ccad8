#pragma once

#include "engine/audio/AudioStateRelay.h"
#include "engine/audio/PadProcessor.h"
#include "engine/pads/PadEnvelope.h"
#include "engine/pads/SequenceDriver.h"
#include "engine/tempo/clocks/BeatClock.h"
#include "ombra/GainStageAudioProcessor.h"
#include "ombra/QuantizedAction.h"
#include "ombra/sources/MediaSource.h"
#include "ombra/sources/PlayerAudioCursor.h"
#include "ombra/sources/ReversibleAudioTransportSource.h"
#include "ombra/warp/WarpingAudioSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace marlowfen_engine
{

/** Renders the sound of one pad: its clip through a warping source (tempo follow, speed, reverse)
    and a transport, the pad's play region and ADSR envelope, gain, volume and balance stages, and
    one-block fades on start, stop and loop changes. It publishes its play state, progress and beat
    progress as parameters and fires the pad's pending quantised action at the exact sample of the
    grid point.

    Threads: processBlock, prepareToPlay and releaseResources on the audio thread. Everything else
    may be called from the message thread while the processor plays: play commands, the pending
    action and the flags are atomics read at the next block. A new clip waits in the hand-over slot
    until the audio thread takes it at the start of a block (never waiting for the slot's lock); a
    clip that was audible fades out over that block first. The clip it replaces is handed back and
    deleted on the message thread, which the audio thread tells through the state relay. */
class PadAudioProcessor : public PadProcessor,
                          private AudioStateRelay::Receiver
{
public:
    /** Parameter ids; the table stores "TempoFollow" before "SpeedFactor". */
    enum ParameterId
    {
        gainId, volumeId, muteId, playbackStateId, startOffsetId, endOffsetId, attackId, decayId, sustainId,
        releaseId, progressId, beatProgressId, mediaBpmId, panId, reverseId, repeatFreqId, transposeKeyId,
        waitingQuantizeId, seekRequestId, recordingId, loopEndId, timeStretchId, speedFactorId, tempoFollowId,
        editLoopModeId, numParameterIds
    };

    enum PlayState { playingState = 0, startingState, stoppingState, recoveringState, changingState, mutedState, stoppedState };
    enum PlayMode { loopMode = 0, oneShotMode, holdLoopMode, oneShotRetriggerMode };

    /** Clips longer than this (32 beats at 42.5 BPM) are not tempo-synced. */
    static constexpr double longClipMs = 45176.47;
    static constexpr double maxMediaBpm = 999.99;

    PadAudioProcessor (const juce::String& name, bool isClipPad);
    ~PadAudioProcessor() override;

    /** The clock the pad follows and quantises on; not owned, may be null. Set before playing. */
    void setBeatClock (clocks::BeatClock* clock) noexcept { beatClock.store (clock); }
    /** The session's budget of stretcher hand-overs per block (see ombra::HandOverBudget); not owned,
        may be null for none. Any thread. */
    void setHandOverBudget (ombra::HandOverBudget* budget) noexcept { warping.setHandOverBudget (budget); }
    /** The sequence the pad carries, advanced at every block with the pad's progress; null for none.
        Waits for a block that runs, so the sequencer may be deleted once this returns. Not owned. */
    void attachSequencer (SequenceDriver* sequencer);

    /** Takes the clip (owned from now on); null unloads. bpm 0 for a clip without tempo. While the
        processor is prepared the clip goes into the hand-over slot for the next block (a clip still
        waiting there is replaced and deleted); otherwise nothing renders and it is installed at once.
        Message thread. */
    void setSource (ombra::MediaSource* source, double bpm, int beats) override;
    /** Takes a clip of the sound in play, sample for sample, with its tempo and beats (a take read
        back from its file): once its samples are all loaded it goes on from where the clip in play
        stands, in the same play, without a fade or a restart. A streamed clip goes on once its ring
        holds where play stands; the clip in play plays on until then. Without a clip in play (the
        pad stopped meanwhile, too), or with one of another length, it goes in as setSource's would.
        Message thread. */
    void setSourceInPlaceOfPlaying (ombra::MediaSource* source, double bpm, int beats);
    /** Installs a prepared clip and returns the one it replaces, deleting and allocating nothing: the
        sample recorder swaps its takes in from the audio thread. Any thread. */
    std::unique_ptr<ombra::MediaSource> exchangeSource (std::unique_ptr<ombra::MediaSource> incoming, double bpm, int beats);
    /** Hands over "no clip"; the clip is deleted on the message thread once the audio thread has let
        it go. Always succeeds: a processor that renders nothing gives its clip up at once. Message thread. */
    bool unloadSource() override;
    void setAwaitingSource() override;
    /** Deletes a clip still waiting in the hand-over slot; the clip in play stays. Message thread. */
    void discardPendingSource();
    /** True from setSource until the audio thread has installed the clip. Any thread. */
    bool isSourceHandoverPending() const noexcept { return offeredSerial.load() != installedSerial.load(); }
    /** With a positive clip length in beats, the loop spans that many beats of the clock. */
    void setLengthFollowsClock (bool follows) override { lengthFollowsClock.store (follows); }
    /** The tempo of a pad without a beat clock; an attached clock's tempo is read at every block. Any thread. */
    void setClockTempo (double bpm) override;
    /** The clip the processor holds: the one in play, or the one handed over for the next block. Any thread. */
    ombra::MediaSource* getSource() const noexcept override { return heldSource.load(); }

    /** Play commands, from any thread: the audio thread applies them at its next block, or at the
        sample of the grid point when a quantised action makes them. */
    void start (bool quantised) override;
    void stop (bool resetPosition);
    void stopNow();
    void retrigger() noexcept { retriggerPending.store (true); }
    /** In a stop fade, the pad fades in again from where the fade stands. Any thread. */
    void restartIfStopping() noexcept { restartPending.store (true); }
    /** A start asked for now begins at that sample of the pad's next block, not at its first: one
        made partway into the block being rendered, before the pad renders it (the sample recorder's,
        as a take ends inside the block). Any thread; taken by the next block. */
    void startPartwayIntoNextBlock (int sampleOffset) noexcept { nextStartOffset.store (sampleOffset); }

    // PadProcessor
    void startPlayback (int) override { start (true); }
    void stopPlayback (int) override { stop (true); }
    bool isPlaying() const override;
    /** Playing, or carrying a sequence that records (it needs the clock). Any thread. */
    bool isActive() const override;
    bool isRecording() const override { return isRecordingOn(); }

    /** The pad that performs quantised actions; not owned. Message thread, before playing. */
    void attachQuantizedActionTarget (ombra::QuantizedActionTarget* target) noexcept { actionTarget.store (target); }
    /** Writes the pending action; false when index and lead are those already pending. Any thread. */
    bool scheduleQuantizedAction (int quantizeIndex, double leadMs) noexcept;
    void cancelQuantizedAction() noexcept { quantizedAction.clear(); }
    bool isQuantizedActionPending() const noexcept { return quantizedAction.isPending(); }
    /** The quantise index the pending action waits for; 9 when none waits. Any thread. */
    int getPendingQuantizeIndex() const noexcept { return quantizedAction.getQuantize(); }

    // Settings from the pad. Any thread.
    void setPlayMode (int mode) noexcept;
    int getPlayMode() const noexcept { return playMode.load(); }
    void setLooping (bool on) noexcept { looping.store (on); }
    bool isLooping() const noexcept { return looping.load(); }
    void setUserQuantizeIndex (int index) noexcept { userQuantizeIndex.store (index); }
    void setTempoFollowAllowed (bool on) noexcept { tempoFollowAllowed.store (on); }
    /** Whether the stretcher has a spare primed for a press, as it gets one off the audio thread after
        a clip loads and after each press; for tests, between blocks. */
    bool isStretcherPrimed() const noexcept { return warping.isStretcherPrimed(); }
    /** The pad's stretcher, none for a pad made without one; for tests. */
    const ombra::ElastiqueStretcher* getStretcher() const noexcept { return warping.getStretcher(); }
    void setTempoFollow (bool on) { setParameterById (tempoFollowId, on ? 1.0f : 0.0f, false); }
    void setRecording (bool on) { setParameterById (recordingId, on ? 1.0f : 0.0f, false); }
    void setWaitingQuantize (bool on) { setParameterById (waitingQuantizeId, on ? 1.0f : 0.0f, false); }
    void setTransposeFactor (double factor);
    double getTransposeFactor() const;
    void setSpeedFactor (double factor);
    void seekTo (double fraction);

    /** A new loop length in beats and tempo for the clip: phase errors up to 500 ms are then mended
        through the speed. A bpm of -1 measures the loop at the clock's tempo. Any thread. */
    void setTempo (double bpm, int beats) noexcept;
    /** The next phase error is mended by a jump, not through the speed. Any thread. */
    void skipNextDriftCorrection (bool on) noexcept;
    void setClockJumped (bool jumped) override { skipNextDriftCorrection (jumped); }
    /** Where the clip's loop starts in the clock's loop-length grid: a fraction in -1..0, or 1 while
        it is to be taken from the clock at the next block. Clearing puts the loop on the grid.
        Any thread (pads moved or recorded). */
    void clearPhaseOffset() noexcept { phaseOffset.store (0.0); }
    void copyPhaseOffset (const PadAudioProcessor& other) noexcept { phaseOffset.store (other.getPhaseOffset()); }
    double getPhaseOffset() const noexcept { return phaseOffset.load(); }

    void setParameterById (int id, float value, bool notify);
    void notifyParameterById (int id);
    float getParameterById (int id) const noexcept;
    /** A parameter of the 0..1 range, clamped; NaN gives its default. */
    float unitParameter (int id) const noexcept;
    int idOfParameterIndex (int index) const noexcept;

    /** The length of the clip getSource answers. */
    double getLengthMs() const noexcept override { return heldLengthMs.load(); }
    /** The beats of the clip getSource answers. */
    int getSourceBeats() const noexcept { return sourceBeats.load(); }
    /** Both 0 while a clip waits in the hand-over slot. */
    double getPositionMs() const noexcept { return isSourceHandoverPending() ? 0.0 : positionMs.load(); }
    double getPlayedMs() const noexcept { return isSourceHandoverPending() ? 0.0 : playedMs.load(); }
    /** The length of the clip installed for playing, 0 before one is: any thread. (The transport's
        own length is the audio thread's, which swaps its source under the render lock.) */
    double getTotalLengthMs() const noexcept { return lengthMs.load(); }
    int getBlockDurationMs() const noexcept;
    /** Play position in the clip and within the loop, 0..1, as of the last block. Any thread. */
    double getProgress() const noexcept { return progressValue.load(); }
    double getBeatProgress() const noexcept { return beatProgressValue.load(); }
    /** Copies both into "Progress" and "Beat Progress": the change messages they send are posted from
        here, never per block from the audio thread. Message thread. */
    void publishProgress();
    bool isPrepared() const noexcept { return prepared.load(); }
    bool isClipPad() const noexcept { return clipPad; }
    bool isQuantisedStart() const noexcept { return quantisedStart.load(); }
    bool isWaitingQuantize() const noexcept { return getParameterById (waitingQuantizeId) >= 0.5f; }
    bool isRecordingOn() const noexcept { return getParameterById (recordingId) != 0.0f; }
    bool isWarped() const noexcept;
    bool canQuantize() const noexcept { return ! clipPad || quantisedStart.load(); }
    /** The pad is judged as if its last start had been quantised: the sample recorder hands a take
        over, whose passes it started free of the grid. Any thread. */
    void forgetFreeStart() noexcept { quantisedStart.store (true); }
    /** The play state published last. Any thread. */
    int getPlayState() const noexcept { return publishedState.load(); }

    /** The repeat index (0..9) of a length in beats; used by pack import. */
    static int repeatIndexForBeats (double beats) noexcept;
    /** "SpeedFactor" 0..1 to the factor 0.25..4 and back. */
    static double speedFromParameter (double x) noexcept;
    static double parameterFromSpeed (double factor) noexcept;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    /** A play command waiting for the audio thread. */
    enum Command { noCommand = 0, startCommand, startFreeCommand, stopCommand, stopKeepingCommand, stopNowCommand };

    /** Passes the grid point's sample offset to the processor before the pad acts on it. */
    struct ActionRelay : ombra::QuantizedActionTarget
    {
        explicit ActionRelay (PadAudioProcessor& p) : processor (p) {}
        bool executeQuantizedAction (int sampleOffset) override;
        PadAudioProcessor& processor;
    };

    const bool clipPad;
    std::array<int, numParameterIds> parameterIndex {};

    ombra::WarpingAudioSource warping;
    ombra::ReversibleAudioTransportSource transport;
    ombra::PlayerAudioCursor cursor;
    ombra::GainStageAudioProcessor gainStage;
    ombra::VolumeStageAudioProcessor volumeStage;
    ombra::BalanceAudioProcessor balanceStage;

    juce::CriticalSection renderLock;
    std::unique_ptr<ombra::MediaSource> source;   // replaced under renderLock

    /** A clip handed over, with what the processor needs to know of it; serials count the hand-overs. */
    struct Clip
    {
        std::unique_ptr<ombra::MediaSource> media;
        double bpm = 0.0, lengthMs = 0.0;
        int beats = 0;
        std::uint32_t serial = 0;
        bool inPlaceOfPlaying = false;
    };

    // The hand-over slot, guarded by handoverLock, which the audio thread only ever tries.
    juce::CriticalSection handoverLock;
    Clip pendingClip;
    bool slotFull = false;
    /** The clip the audio thread took last: what the processor holds again once the slot is discarded. */
    ombra::MediaSource* takenSource = nullptr;
    double takenLengthMs = 0.0, takenBpm = 0.0;
    int takenBeats = 0;
    std::uint32_t takenSerial = 0;
    std::unique_ptr<ombra::MediaSource> retiredSource;   // given up by the audio thread, deleted on the message thread
    // A hand-over is pending while the serial offered last is not the one installed last.
    std::atomic<std::uint32_t> offeredSerial { 0 }, installedSerial { 0 };
    std::atomic<ombra::MediaSource*> heldSource { nullptr };
    std::atomic<double> heldLengthMs { 0.0 }, heldBpm { 0.0 };
    // Audio thread: a clip taken while the old one fades out for a block, and a clip not yet handed back.
    Clip incomingClip;
    bool incomingWaiting = false, handoverFade = false;
    std::unique_ptr<ombra::MediaSource> outgoingSource;

    ActionRelay relay { *this };
    ombra::QuantizedAction quantizedAction { relay };
    std::atomic<ombra::QuantizedActionTarget*> actionTarget { nullptr };
    std::atomic<clocks::BeatClock*> beatClock { nullptr };
    std::atomic<SequenceDriver*> sequencer { nullptr };   // changed under the render lock

    // Written by the message thread, read by the audio thread.
    std::atomic<int> command { noCommand };
    std::atomic<bool> retriggerPending { false }, seekPending { false }, awaitingSource { false };
    std::atomic<bool> looping { true }, tempoFollowAllowed { true }, quantisedStart { true }, prepared { false };
    std::atomic<int> playMode { loopMode }, userQuantizeIndex { clocks::BeatClock::noQuantize };
    std::atomic<int> sourceBeats { 0 }, publishedState { stoppedState };
    std::atomic<double> progressValue { 0.0 }, beatProgressValue { 0.0 };
    std::atomic<double> mediaBpm { 0.0 }, lengthMs { 0.0 }, positionMs { 0.0 }, playedMs { 0.0 };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 128 };
    /** The largest pull the clip sees: the stretcher asks for more input than a block holds. A clip is
        prepared for it before it is handed over, so that nothing in it grows on the audio thread. */
    std::atomic<int> sourceBlockSize { 128 };
    std::atomic<double> phaseOffset { 1.0 }, requestedBpm { 0.0 }, reportedClockBpm { -1.0 };
    std::atomic<bool> restartPending { false };
    std::atomic<int> nextStartOffset { 0 };
    std::atomic<int> requestedBeats { 0 };
    /** Published last by setTempo, after the values it carries. */
    std::atomic<bool> pendingTempoChange { false }, skipDriftOnce { false };

    // Audio thread (or under renderLock).
    int playState = stoppedState, deferredState = stoppedState;
    bool reverse = false, positionResetPending = true, startPositionPending = false, recording = false;
    /** A start made at once waits for the clip's first sound to load; a quantised action is firing. */
    bool startWaitsForClip = false, firingQuantizedAction = false;
    /** A start from rest has yet to render its first block. */
    bool passFromStart = false;
    bool editLoopMode = false, loopChanged = false, stagesFromRest = true;
    int loopBeats = 0;
    std::atomic<bool> lengthFollowsClock { false };
    /** Where in the block a start begins and a stop's fade begins: the grid point's sample. */
    int actionOffset = 0, renderFrom = 0, fadeFrom = 0;
    double effectiveBpm = 0.0, clockBpm = 0.0, speedRatio = 1.0, repeatBeats = -1.0;
    double loopLengthMs = 0.0, loopStartMs = 0.0;
    double fadeGain = -1.0;
    int fadeDone = 0;
    double speedFactor = 1.0, lastSpeedFactorParameter = 0.5;
    /** Beat sync: the loop's quantise index on the clock, and the phase error (ms of the clip) being
        mended through the speed; errors from smallestDrift up make the transport jump. */
    int loopQuantizeIndex = clocks::BeatClock::noQuantize;
    bool resyncPending = true;
    double drift = 0.0, smallestDrift = 50.0, tempoRatio = 1.0;
    /** Samples the transport reports beyond the one heard; measured in the first block of a start. */
    double readAhead = 0.0;
    bool readAheadUnknown = true;

    void addParameters();
    void applyCommand (int which);
    void doStart (bool quantised);
    /** Whether the clip's reader holds its first block from where a start places the position. */
    bool clipStartIsLoaded() const;
    void startOnceTheClipIsLoaded();
    void doStop (bool resetPosition);
    void doStopNow();
    void resetPositionIfPending();
    void moveToRegionStart();
    void setPlayState (int state, bool notify);
    void setProgress (double clip, double beats) noexcept;
    void offer (Clip clip);
    void installSource (std::unique_ptr<ombra::MediaSource>& incoming, double bpm, int beats, double clipLengthMs);
    /** Whether the clip waits to take the place of the one in play (see setSourceInPlaceOfPlaying)
        and may: both have the same length and one plays. Audio thread. */
    bool goesOnInPlay (const Clip& clip) const;
    /** The clip in play gives way to the incoming one, read on from where it stood. Audio thread. */
    void goOnWith (std::unique_ptr<ombra::MediaSource>& incoming);
    static bool isLoadedWhole (const ombra::MediaSource& media);
    void serviceHandover (bool mayFade);
    void rememberTaken (ombra::MediaSource* clip, double clipLengthMs, double bpm, int beats);
    void retireOutgoing();
    void installIncoming();
    void collectRetired();
    void handleRelayedState() override;
    /** Lets the stretcher hold kits while the pad holds a clip it may stretch (made once the clip needs
        them, see wantStretcher), and makes it give them up once it holds none and the audio thread has
        let go of the last: an empty pad holds no stretcher's memory. Switched off, stretching keeps the
        kits until they have gone unwanted for a while, so that switching it on again is not late. */
    void updateStretcher();
    /** Tells the stretcher whether the clip needs stretching: a start now or at the tempo asked for the
        next beat would stretch it, or it plays stretched or following a tempo that may change. Kits
        are made off the audio thread from then on; a pad that never stretches makes none. Audio thread. */
    void wantStretcher();
    /** Whether a start against a clock at atClockBpm would stretch a clip of clipBpm. Any thread. */
    bool stretchesAt (double clipBpm, double atClockBpm, bool editing) const noexcept;
    void applyPlayRequests();

    double getStartMs() const noexcept;
    double getEndMs() const noexcept;
    double msToSamples (double ms) const noexcept { return ms * sampleRate.load() / 1000.0; }
    PadEnvelope readEnvelope();

    void applyRetrigger();
    void applyTempoChange();
    void syncToClock (int numSamples);
    void serveSeek();
    double takePhase (double clockPhase, double loopFraction) const noexcept;
    void resyncHard (double targetMs);
    double heardPosition() const;
    void noteReadAhead (juce::int64 from, int rendered);
    void readClock();
    void driveSequencer() noexcept;
    void fireQuantizedAction (int numSamples);
    void updateLoop();
    void applyRepeat();
    int getWarpingMode() const noexcept;
    /** The mode for the next block of a pad in play (getWarpingMode at a start). */
    int playingWarpingMode() const noexcept;
    int warpingModeFor (double stretchedBpm, double ratio) const noexcept;
    void render (juce::AudioBuffer<float>& buffer, int numSamples);
    void pullSources (juce::AudioBuffer<float>& buffer, int from, int numSamples);
    void applyEnvelope (juce::AudioBuffer<float>& buffer, int from, int numSamples, double position, double length);
    int checkEndOfClip (int snapshot);
    void applyStages (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void updateProgress();
    /** The speed for the next block, against the clock's tempo where that block's sound is heard. */
    void updateSpeed (double atClockBpm);
    /** The clock's tempo over the next block's sound as it will be heard: a stretcher hears a new
        speed only after the output it made before, so a tempo the clock announces for a beat is
        taken that much ahead of it, and the sound changes tempo on the beat. */
    double clockBpmHeardNext (int numSamples) const;
    /** The speed a clip at bpm plays at against a clock at atClockBpm, as the parameters ask, before
        phase corrections and direction; effectiveBpm is 0 for a clip that is not stretched. */
    struct FollowedSpeed
    {
        bool followsTempo;
        double effectiveBpm, ratio;
    };
    FollowedSpeed followSpeed (double bpm, double atClockBpm, double factor, bool editing) const noexcept;
    /** Reads the start of a clip not yet in play, as presses will, for the stretcher to get ready with
        off the audio thread (see WarpingAudioSource::expectStarts). Message thread. */
    void expectStarts (ombra::MediaSource& media, double bpm, double clipLengthMs);
    void applyFade (juce::AudioBuffer<float>& buffer, int numSamples);
    void applyStartFade (juce::AudioBuffer<float>& buffer, int numSamples);
    /** The samples a stop fades over. */
    double stopFadeLength() const noexcept;
    /** Where a stop's fade begins, in its samples, for a pad in the given state. */
    int stopFadeDoneFrom (int state) const noexcept;
};

} // namespace marlowfen_engine
