#include "engine/pads/PadAudioProcessor.h"

#include "ombra/media/ExtendedAudioFormatReader.h"

#include <cmath>
#include <limits>

namespace marlowfen_engine
{

namespace pad_audio_processor
{

struct ParameterRow
{
    int id;
    const char* name;
    float defaultValue;
};

// In table order: "TempoFollow" comes before "SpeedFactor".
const ParameterRow parameterRows[] = {
    { PadAudioProcessor::gainId, "Gain", 0.5f },
    { PadAudioProcessor::volumeId, "Volume", 1.0f },
    { PadAudioProcessor::muteId, "Mute", 0.0f },
    { PadAudioProcessor::playbackStateId, "Playback State", 6.0f / 7.0f },
    { PadAudioProcessor::startOffsetId, "Start Offset", 0.0f },
    { PadAudioProcessor::endOffsetId, "End Offset", 1.0f },
    { PadAudioProcessor::attackId, "Attack", 0.0f },
    { PadAudioProcessor::decayId, "Decay", 0.5f },
    { PadAudioProcessor::sustainId, "Sustain", 1.0f },
    { PadAudioProcessor::releaseId, "Release", 0.0f },
    { PadAudioProcessor::progressId, "Progress", 0.0f },
    { PadAudioProcessor::beatProgressId, "Beat Progress", 0.0f },
    { PadAudioProcessor::mediaBpmId, "Media BPM", 0.0f },
    { PadAudioProcessor::panId, "Pan", 0.5f },
    { PadAudioProcessor::reverseId, "Reverse", 0.0f },
    { PadAudioProcessor::repeatFreqId, "Repeat Freq", 0.0f },
    { PadAudioProcessor::transposeKeyId, "Transpose Key", 0.5f },
    { PadAudioProcessor::waitingQuantizeId, "Waiting Quantize", 0.0f },
    { PadAudioProcessor::seekRequestId, "Seek Request", 0.0f },
    { PadAudioProcessor::recordingId, "Recording", 0.0f },
    { PadAudioProcessor::loopEndId, "Loop End", 0.0f },
    { PadAudioProcessor::timeStretchId, "TimeStretch", 1.0f },
    { PadAudioProcessor::tempoFollowId, "TempoFollow", 1.0f },
    { PadAudioProcessor::speedFactorId, "SpeedFactor", 0.5f },
    { PadAudioProcessor::editLoopModeId, "EditLoopMode", 0.0f },
};

constexpr double epsilon = std::numeric_limits<double>::epsilon();
/** A tempo read back from its float parameter differs from the one handed over by float rounding only. */
constexpr double bpmTolerance = 1.0e-3;
const double repeatBeatsTable[] = { -1.0, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0, 2.0, 4.0, 8.0, 16.0 };
const double speedPoints[] = { 0.25, 0.5, 1.0, 2.0, 4.0 };
/** Phase errors below this are left alone; a soft correction never lets the jump limit fall below 50 ms. */
constexpr double negligibleDriftMs = 0.05, driftLimitMs = 50.0, driftLimitAfterTempoChangeMs = 500.0;

/** x wrapped into (-1, 0]. */
double wrapPhase (double x) noexcept
{
    return x - std::ceil (x);
}

/** x folded into the range [start, start + length). */
double foldInto (double x, double start, double length) noexcept
{
    const double r = std::fmod (x - start, length);
    return start + (r < 0.0 ? r + length : r);
}

/** A pad's row in its column from its name, as the columns name their pads ("Column3Pad5" is row
    4); -1 for a pad named otherwise. */
int rowOf (const juce::String& name)
{
    const auto number = name.fromLastOccurrenceOf ("Pad", false, false);
    return number.isNotEmpty() && number.containsOnly ("0123456789") ? number.getIntValue() - 1 : -1;
}

bool isPlayingState (int state) noexcept
{
    return state != PadAudioProcessor::stoppedState && state != PadAudioProcessor::stoppingState;
}

/** Ramps the samples [from, end) of every channel. */
void ramp (juce::AudioBuffer<float>& buffer, int from, int end, double startGain, double endGain)
{
    if (end - from <= 0)
        return;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        buffer.applyGainRamp (c, from, end - from, (float) startGain, (float) endGain);
}

} // namespace pad_audio_processor

using namespace pad_audio_processor;

PadAudioProcessor::PadAudioProcessor (const juce::String& name, bool isClipPad)
    : PadProcessor (name, 0, 2), clipPad (isClipPad), warping (isClipPad), transport (&warping, 0.0),
      gainStage (2, 2.0f, 0.0f), volumeStage (2)
{
    addParameters();
    warping.setNextReadPosition (0);
    warping.setWarpingMode (0);
    // Kits come once a block finds the clip needs them (wantStretcher).
    warping.setStretcherWanted (false);
    warping.setStretcherInUse (false);
    // A column's pads render on one thread: their rows' turns keep their stretchers' hops in different
    // blocks. Taken by place, not in the order stretchers were made, so that a pack plays the same
    // whatever the program loaded before it.
    if (const int row = rowOf (name); row >= 0)
        warping.setStretcherTurn (row % ombra::TimeStretchKit::numTurns);
}

PadAudioProcessor::~PadAudioProcessor()
{
    releaseResources();
    warping.setSource (nullptr);
    cursor.setMediaSource (nullptr);
}

void PadAudioProcessor::addParameters()
{
    parameterIndex.fill (-1);

    for (const auto& row : parameterRows)
        parameterIndex[(size_t) row.id] = addParameter (row.name, row.defaultValue);
}

void PadAudioProcessor::setParameterById (int id, float value, bool notify)
{
    if (juce::isPositiveAndBelow (id, (int) numParameterIds))
        setParameter (parameterIndex[(size_t) id], value, notify);
    if (id == timeStretchId)
        updateStretcher();
}

void PadAudioProcessor::notifyParameterById (int id)
{
    if (juce::isPositiveAndBelow (id, (int) numParameterIds))
        notifyParameterListeners (parameterIndex[(size_t) id]);
}

float PadAudioProcessor::getParameterById (int id) const noexcept
{
    return juce::isPositiveAndBelow (id, (int) numParameterIds) ? getParameter (parameterIndex[(size_t) id]) : 0.0f;
}

float PadAudioProcessor::unitParameter (int id) const noexcept
{
    // A value from outside (a controller, a hand-edited file) may be anything: NaN reads as the default.
    const float value = getParameterById (id);
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : getParameterDefaultValue (parameterIndex[(size_t) id]);
}

int PadAudioProcessor::idOfParameterIndex (int index) const noexcept
{
    for (int id = 0; id < numParameterIds; ++id)
        if (parameterIndex[(size_t) id] == index)
            return id;

    return -1;
}

//==============================================================================
void PadAudioProcessor::setSource (ombra::MediaSource* newSource, double bpm, int beats)
{
    Clip clip;
    clip.media.reset (newSource);
    clip.bpm = bpm;
    clip.beats = beats;
    offer (std::move (clip));
}

void PadAudioProcessor::setSourceInPlaceOfPlaying (ombra::MediaSource* newSource, double bpm, int beats)
{
    Clip clip;
    clip.media.reset (newSource);
    clip.bpm = bpm;
    clip.beats = beats;
    clip.inPlaceOfPlaying = clip.media != nullptr;
    offer (std::move (clip));
}

void PadAudioProcessor::offer (Clip clip)
{
    if (clip.media != nullptr)
    {
        if (prepared.load())
            clip.media->prepareToPlay (sourceBlockSize.load(), sampleRate.load());
        clip.lengthMs = clip.media->getLengthMs();
        clip.media->setLoopRange (0.0, clip.lengthMs);
        if (prepared.load())
            expectStarts (*clip.media, clip.bpm, clip.lengthMs);
    }

    Clip displaced;
    {
        const juce::ScopedLock sl (handoverLock);
        clip.serial = offeredSerial.load() + 1;
        heldSource.store (clip.media.get());
        heldLengthMs.store (clip.lengthMs);
        heldBpm.store (clip.bpm);
        sourceBeats.store (juce::jmax (0, clip.beats));
        displaced = std::exchange (pendingClip, std::move (clip));
        slotFull = true;
        offeredSerial.store (pendingClip.serial);
    }

    if (! prepared.load())
    {
        // Nothing renders: the clip goes in at once and is ready when a device opens.
        const juce::ScopedLock sl (renderLock);
        serviceHandover (false);
    }

    updateStretcher();
    collectRetired();
}

void PadAudioProcessor::expectStarts (ombra::MediaSource& media, double bpm, double clipLengthMs)
{
    // Streamed clips are filled on their own thread: what they hold before playing is not what a start reads.
    // Backwards play starts from the region's end, at a place the clip's chain reads otherwise.
    auto* clock = beatClock.load();
    const int frames = warping.getStartFramesToExpect();
    if (clock == nullptr || frames <= 0 || media.hasBufferingStage() || getParameterById (reverseId) >= 0.5f
        || getParameterById (editLoopModeId) != 0.0f)
        return;

    // The speed of a first start, as the start sets it (see updateSpeed), before any phase correction.
    const double clipBpm = std::isfinite (bpm) ? juce::jlimit (0.0, maxMediaBpm, bpm) : 0.0;
    const auto followed = followSpeed (clipBpm, juce::jmax (0.0, clock->getBpm()), speedFromParameter (getParameterById (speedFactorId)), false);
    const int mode = warpingModeFor (followed.effectiveBpm, followed.ratio);
    if (mode == 0)
        return;

    // The clip is not in play yet: it is read here as presses from the region start will read it, and
    // then left as it came. Every press reads the same: its pass comes in on the loop's fade-in.
    juce::AudioBuffer<float> start (2, frames);
    const auto from = (juce::int64) std::llround (msToSamples (unitParameter (startOffsetId) * clipLengthMs));
    const int piece = juce::jmax (1, sourceBlockSize.load());
    const bool loops = looping.load();
    if (loops)
        media.startLooping();
    media.setNextReadPosition (from);
    media.fadeInNextPass();
    for (int done = 0; done < frames; done += piece)
        media.getNextAudioBlock (juce::AudioSourceChannelInfo (&start, done, juce::jmin (piece, frames - done)));
    media.stopLooping();
    media.setNextReadPosition (0);
    media.prepareToPlay (sourceBlockSize.load(), sampleRate.load());

    warping.expectStarts (start, mode, followed.ratio);
}

void PadAudioProcessor::discardPendingSource()
{
    Clip discarded;
    {
        const juce::ScopedLock sl (handoverLock);
        if (! slotFull)
            return;

        discarded = std::exchange (pendingClip, Clip {});
        slotFull = false;
        heldSource.store (takenSource);
        heldLengthMs.store (takenLengthMs);
        heldBpm.store (takenBpm);
        sourceBeats.store (takenBeats);
        offeredSerial.store (takenSerial);
    }
}

void PadAudioProcessor::serviceHandover (bool mayFade)
{
    if (incomingWaiting)
        installIncoming();

    if (outgoingSource == nullptr && (incomingWaiting || ! isSourceHandoverPending()))
        return;

    // The message thread holds the slot only to swap pointers: if it is there now, the next block takes the clip.
    const juce::ScopedTryLock tl (handoverLock);
    if (! tl.isLocked())
        return;

    retireOutgoing();
    if (! slotFull || outgoingSource != nullptr)
        return;

    // A clip that is to go on from the one in play would play silence where its samples are not in yet.
    if (pendingClip.inPlaceOfPlaying && ! isLoadedWhole (*pendingClip.media))
        return;
    // A streamed one goes on once its ring holds where play stands, which may take the disk a while or
    // never come: the clip in play plays on meanwhile, and once the pad stops the clip goes in as any
    // clip would. Outside a block nothing plays on that a gap could be heard in.
    if (mayFade && goesOnInPlay (pendingClip) && ! pendingClip.media->canContinueFrom (*source))
        return;

    incomingClip = std::exchange (pendingClip, Clip {});
    slotFull = false;
    rememberTaken (incomingClip.media.get(), incomingClip.lengthMs, incomingClip.bpm, incomingClip.beats);
    takenSerial = incomingClip.serial;
    incomingWaiting = true;

    // An audible clip is not cut: it fades out over this block and the new one goes in at the next.
    // One of the same sound goes on from it at once.
    handoverFade = mayFade && source != nullptr && playState != stoppedState && ! goesOnInPlay (incomingClip);
    if (handoverFade)
        return;

    installIncoming();
    retireOutgoing();
}

void PadAudioProcessor::rememberTaken (ombra::MediaSource* clip, double clipLengthMs, double bpm, int beats)
{
    // Under handoverLock.
    takenSource = clip;
    takenLengthMs = clipLengthMs;
    takenBpm = bpm;
    takenBeats = juce::jmax (0, beats);
}

void PadAudioProcessor::installIncoming()
{
    incomingWaiting = false;
    handoverFade = false;
    const bool goesOn = goesOnInPlay (incomingClip);
    outgoingSource = std::move (source);
    if (goesOn)
        goOnWith (incomingClip.media);
    else
        installSource (incomingClip.media, incomingClip.bpm, incomingClip.beats, incomingClip.lengthMs);
    installedSerial.store (incomingClip.serial);
    incomingClip = {};
}

bool PadAudioProcessor::goesOnInPlay (const Clip& clip) const
{
    return clip.inPlaceOfPlaying && clip.media != nullptr && source != nullptr && playState != stoppedState
        && clip.media->getTotalLength() == source->getTotalLength();
}

void PadAudioProcessor::goOnWith (std::unique_ptr<ombra::MediaSource>& incoming)
{
    // The transport, the stretcher, the play state and the clock's phase stay as they are: only
    // what they read changes, from the sample the old clip would have given next.
    source = std::move (incoming);
    warping.replaceSource (source.get());
    source->continueFrom (*outgoingSource);
    cursor.setMediaSource (source.get());
}

bool PadAudioProcessor::isLoadedWhole (const ombra::MediaSource& media)
{
    const auto* reader = media.getReader();
    return reader == nullptr || reader->isLoadedUpTo (reader->lengthInSamples);
}

void PadAudioProcessor::retireOutgoing()
{
    // Under handoverLock. One clip at a time waits for the message thread to delete it.
    if (outgoingSource == nullptr || retiredSource != nullptr)
        return;

    retiredSource = std::move (outgoingSource);
    signalMessageThread();
}

void PadAudioProcessor::collectRetired()
{
    std::unique_ptr<ombra::MediaSource> retired;
    const juce::ScopedLock sl (handoverLock);
    retired = std::move (retiredSource);
}

void PadAudioProcessor::handleRelayedState()
{
    collectRetired();
    updateStretcher();
}

void PadAudioProcessor::updateStretcher()
{
    if (! clipPad)
        return;

    if (heldSource.load() != nullptr)
    {
        if (getParameterById (timeStretchId) < 0.5f)
            return;
        // A clip that a start would stretch has its kits before it can go into play; one that plays as
        // it is gets them once a block finds it needs them (wantStretcher).
        auto* clock = beatClock.load();
        const double now = clock != nullptr ? clock->getBpm() : reportedClockBpm.load();
        const double asked = clock != nullptr ? clock->getBpmAsked() : now;
        if (stretchesAt (heldBpm.load(), now, false) || stretchesAt (heldBpm.load(), asked, false))
            warping.setStretcherWanted (true);
        warping.setStretcherInUse (true);
    }
    else if (! isSourceHandoverPending())
    {
        warping.setStretcherInUse (false);
    }
}

std::unique_ptr<ombra::MediaSource> PadAudioProcessor::exchangeSource (std::unique_ptr<ombra::MediaSource> incoming,
                                                                       double bpm, int beats)
{
    double clipLengthMs = 0.0;

    if (incoming != nullptr)
    {
        clipLengthMs = incoming->getLengthMs();
        incoming->setLoopRange (0.0, clipLengthMs);
    }

    heldSource.store (incoming.get());
    heldLengthMs.store (clipLengthMs);
    heldBpm.store (bpm);
    sourceBeats.store (juce::jmax (0, beats));
    // The clip goes into play at once, without a fade: its stretcher is made (or let go) first.
    updateStretcher();
    const juce::ScopedLock sl (renderLock);
    // A clip still on its way goes in first: it is the one the caller swaps out.
    serviceHandover (false);
    // A clip discarded from the slot later gives way to this one, not to the one swapped out.
    if (const juce::ScopedTryLock tl (handoverLock); tl.isLocked())
        rememberTaken (incoming.get(), clipLengthMs, bpm, beats);
    auto previous = std::move (source);
    installSource (incoming, bpm, beats, clipLengthMs);
    return previous;
}

void PadAudioProcessor::installSource (std::unique_ptr<ombra::MediaSource>& incoming, double bpm, int beats, double clipLengthMs)
{
    source = std::move (incoming);
    cursor.setMediaSource (source.get());
    warping.setSource (source.get());
    warping.setNextReadPosition (0);

    double tempo = std::isfinite (bpm) ? juce::jlimit (0.0, maxMediaBpm, bpm) : 0.0;
    setParameterById (mediaBpmId, (float) (tempo / maxMediaBpm), false);
    if (clipLengthMs > longClipMs)
        tempo = -tempo;

    mediaBpm.store (tempo);
    effectiveBpm = std::abs (tempo);
    loopBeats = juce::jmax (0, beats);
    lengthMs.store (clipLengthMs);
    speedRatio = 1.0;
    loopLengthMs = 0.0;
    loopStartMs = 0.0;
    requestedBeats.store (juce::jmax (0, beats));
    loopQuantizeIndex = clocks::BeatClock::quantizeIndex (juce::jmax (0, beats));
    phaseOffset.store (1.0);
    drift = 0.0;
    positionResetPending = true;
    startPositionPending = true;
    setProgress (0.0, 0.0);
    playedMs.store (0.0);
    // Whatever the old clip was doing, the new one begins from rest: a start replayed below is a fresh one.
    playState = stoppedState;
    startWaitsForClip = false;
    fadeDone = 0;
    fadeGain = -1.0;

    if (awaitingSource.exchange (false))
    {
        const int wanted = deferredState;
        deferredState = stoppedState;
        auto* clock = beatClock.load();

        if (wanted != stoppedState && source != nullptr)
        {
            doStart (clock != nullptr && clock->isRunning());
            return;
        }
    }

    transport.stop (false);
    warping.setPlaying (false);
    setPlayState (stoppedState, true);
}

bool PadAudioProcessor::unloadSource()
{
    if (getSource() != nullptr)
        setSource (nullptr, -1.0, 0);

    return true;
}

void PadAudioProcessor::setAwaitingSource()
{
    // Taken with the slot: the flag belongs to the clip handed over next.
    const juce::ScopedLock sl (handoverLock);
    awaitingSource.store (true);
}

//==============================================================================
void PadAudioProcessor::start (bool quantised)
{
    command.store (quantised ? startCommand : startFreeCommand);
}

void PadAudioProcessor::stop (bool resetPosition)
{
    command.store (resetPosition ? stopCommand : stopKeepingCommand);
}

void PadAudioProcessor::stopNow()
{
    command.store (stopNowCommand);
}

bool PadAudioProcessor::isPlaying() const
{
    return isPlayingState (publishedState.load());
}

void PadAudioProcessor::applyCommand (int which)
{
    switch (which)
    {
        case startCommand:       doStart (true); break;
        case startFreeCommand:   doStart (false); break;
        case stopCommand:        doStop (true); break;
        case stopKeepingCommand: doStop (false); break;
        case stopNowCommand:     cancelQuantizedAction(); doStopNow(); break;
        default: break;
    }
}

void PadAudioProcessor::applyPlayRequests()
{
    // The pad restarts a stopping pad and starts it in one go: the restart comes first.
    if (restartPending.exchange (false) && playState == stoppingState)
    {
        setPlayState (startingState, false);
        fadeDone = 0;
    }

    applyCommand (command.exchange (noCommand));
}

void PadAudioProcessor::doStart (bool quantised)
{
    if (awaitingSource.load())
    {
        deferredState = playingState;
        return;
    }

    quantisedStart.store (quantised);

    // A playing pad keeps playing; only a stopped or fading one starts again.
    if (isPlayingState (playState))
        return;

    const bool wasStopped = playState == stoppedState;
    reverse = getParameterById (reverseId) >= 0.5f;
    // A clip pressed as it arrives may not have its first sound loaded yet: started, it would play
    // silence while its position moved on, and its beginning would never be heard. A start made at
    // once waits at the clip's start until it has; a quantised one keeps its grid point and plays
    // from there.
    startWaitsForClip = wasStopped && ! firingQuantizedAction && ! clipStartIsLoaded();
    if (startWaitsForClip)
        return;
    // The pad seeks to the region start before it starts: the start places the position itself, by
    // direction. Any other seek is kept and served in this block, after the position reset.
    if (seekPending.load() && unitParameter (seekRequestId) == unitParameter (startOffsetId))
    {
        seekPending.store (false);
        positionResetPending = true;
    }
    resetPositionIfPending();

    transport.start (false);
    warping.setPlaying (true);
    fadeDone = 0;
    if (wasStopped)
    {
        stagesFromRest = true;
        fadeGain = -1.0;
        renderFrom = actionOffset;
        // A fresh start takes its phase from the clock, whatever an earlier play left.
        phaseOffset.store (1.0);
        drift = 0.0;
        readAheadUnknown = true;
        passFromStart = true;
    }

    setPlayState (startingState, true);
    // A start's stretcher holds nothing made before: the tempo now is heard from its first block.
    updateSpeed (clockBpm);
    warping.setSpeed (speedRatio);
    warping.jumpToSpeed();
    // The blocks set the mode for the next one; the first block of a start must not wait for it,
    // or a pad pressed first after its clip loaded plays that block resampled, at another pitch.
    warping.setWarpingMode (getWarpingMode());
}

bool PadAudioProcessor::clipStartIsLoaded() const
{
    const auto* reader = source != nullptr ? source->getReader() : nullptr;
    if (reader == nullptr)
        return true;
    const auto fromMs = reverse ? getEndMs() : getStartMs();
    const auto from = (juce::int64) std::ceil (fromMs * reader->sampleRate / 1000.0);
    // Backwards play reads the block before the end, forwards the one after the start.
    return reader->isLoadedUpTo (reverse ? from : from + sourceBlockSize.load());
}

void PadAudioProcessor::startOnceTheClipIsLoaded()
{
    if (startWaitsForClip && clipStartIsLoaded())
        doStart (quantisedStart.load());
}

void PadAudioProcessor::doStop (bool resetPosition)
{
    positionResetPending = resetPosition;
    startWaitsForClip = false;

    if (awaitingSource.load())
    {
        deferredState = stoppedState;
        return;
    }

    retriggerPending.store (false);

    if (playState == stoppedState)
    {
        resetPositionIfPending();
        return;
    }

    if (playState != stoppingState)
        fadeFrom = actionOffset;

    fadeDone = stopFadeDoneFrom (playState);
    setPlayState (stoppingState, false);
}

void PadAudioProcessor::doStopNow()
{
    startWaitsForClip = false;
    fadeGain = -1.0;
    fadeDone = 0;
    playedMs.store (0.0);
    transport.stop (false);
    warping.setPlaying (false);

    if (positionResetPending)
    {
        setProgress (0.0, 0.0);
    }

    setPlayState (stoppedState, true);
    resetPositionIfPending();
}

void PadAudioProcessor::resetPositionIfPending()
{
    if (! positionResetPending)
        return;

    positionResetPending = false;
    cursor.reset();
    moveToRegionStart();
}

void PadAudioProcessor::moveToRegionStart()
{
    // Backwards play starts from the region's end.
    transport.setNextReadPosition ((juce::int64) std::llround (msToSamples (reverse ? getEndMs() : getStartMs())));
}

void PadAudioProcessor::setPlayState (int state, bool notify)
{
    playState = state;
    publishedState.store (state);

    if (notify)
        setParameterById (playbackStateId, (float) state / 7.0f, true);
}

//==============================================================================
bool PadAudioProcessor::ActionRelay::executeQuantizedAction (int sampleOffset)
{
    processor.actionOffset = sampleOffset;
    auto* target = processor.actionTarget.load();
    return target == nullptr || target->executeQuantizedAction (sampleOffset);
}

bool PadAudioProcessor::scheduleQuantizedAction (int quantizeIndex, double leadMs) noexcept
{
    // The clock measures leads in its own units: one unit a millisecond at 120 BPM.
    auto* clock = beatClock.load();
    const double bpm = clock != nullptr ? clock->getBpm() : 120.0;
    const double lead = std::isfinite (leadMs) && leadMs > 0.0 ? leadMs * bpm / 120.0 : 0.0;
    return quantizedAction.schedule (quantizeIndex, lead, false);
}

void PadAudioProcessor::fireQuantizedAction (int numSamples)
{
    if (! quantizedAction.isPending())
        return;

    if (auto* clock = beatClock.load())
        quantizedAction.processBlock (*clock, numSamples, sampleRate.load());
    else
        quantizedAction.fire (0);

    firingQuantizedAction = true;
    applyPlayRequests();
    firingQuantizedAction = false;
    actionOffset = 0;
}

//==============================================================================
void PadAudioProcessor::setClockTempo (double bpm)
{
    if (std::isfinite (bpm))
        reportedClockBpm.store (bpm);
}

void PadAudioProcessor::setPlayMode (int mode) noexcept
{
    playMode.store (mode);
}

void PadAudioProcessor::setTransposeFactor (double factor)
{
    if (! std::isfinite (factor))
        return;

    setParameterById (transposeKeyId, (float) (factor < 1.0 ? factor - 0.5 : factor / 2.0), false);
}

double PadAudioProcessor::getTransposeFactor() const
{
    const double x = getParameterById (transposeKeyId);
    return juce::jmax (x, 0.5) + x;
}

void PadAudioProcessor::setSpeedFactor (double factor)
{
    setParameterById (speedFactorId, (float) juce::jlimit (0.0, 1.0, parameterFromSpeed (factor)), false);
}

void PadAudioProcessor::seekTo (double fraction)
{
    if (! std::isfinite (fraction))
        return;

    setParameterById (seekRequestId, (float) juce::jlimit (0.0, 1.0, fraction), false);
    seekPending.store (true);
}

void PadAudioProcessor::setTempo (double bpm, int beats) noexcept
{
    if (! std::isfinite (bpm))
        return;

    requestedBeats.store (juce::jmax (0, beats));
    requestedBpm.store (tempoFollowAllowed.load() ? juce::jlimit (-1.0, maxMediaBpm, bpm) : 0.0);
    pendingTempoChange.store (true);
}

void PadAudioProcessor::skipNextDriftCorrection (bool on) noexcept
{
    if (on)
        skipDriftOnce.store (true);
}

double PadAudioProcessor::speedFromParameter (double x) noexcept
{
    if (! std::isfinite (x))
        return 1.0;

    x = juce::jlimit (0.0, 1.0, x) * 4.0;
    const int segment = juce::jmin (3, (int) x);
    return speedPoints[segment] + (x - segment) * (speedPoints[segment + 1] - speedPoints[segment]);
}

double PadAudioProcessor::parameterFromSpeed (double factor) noexcept
{
    if (! std::isfinite (factor))
        return 0.5;

    factor = juce::jlimit (0.25, 4.0, factor);

    for (int segment = 0; segment < 4; ++segment)
        if (factor <= speedPoints[segment + 1])
            return (segment + (factor - speedPoints[segment]) / (speedPoints[segment + 1] - speedPoints[segment])) / 4.0;

    return 0.5;
}

int PadAudioProcessor::repeatIndexForBeats (double beats) noexcept
{
    int index = 0;

    for (int i = 1; i < 10; ++i)
        if (beats >= repeatBeatsTable[i])
            index = i;

    return index;
}

bool PadAudioProcessor::isWarped() const noexcept
{
    return getParameterById (tempoFollowId) >= 0.5f
        || std::abs (speedFromParameter (getParameterById (speedFactorId)) - 1.0) > epsilon;
}


int PadAudioProcessor::getBlockDurationMs() const noexcept
{
    const double rate = sampleRate.load();
    return rate > 0.0 ? (int) (blockSize.load() * 1000.0 / rate) : 0;
}

double PadAudioProcessor::getStartMs() const noexcept
{
    return unitParameter (startOffsetId) * lengthMs.load();
}

double PadAudioProcessor::getEndMs() const noexcept
{
    const double startMs = getStartMs();
    double endMs = unitParameter (endOffsetId) * lengthMs.load();
    const double bpm = mediaBpm.load();

    // A region within 100 ms of a whole number of the clip's beats is snapped to it.
    if (loopBeats > 0 && effectiveBpm > 0.0 && bpm > 0.0)
    {
        const double span = loopBeats * 60000.0 / effectiveBpm;
        if (std::abs (span - (endMs - startMs)) <= 100.0)
            endMs = startMs + span;
    }

    if (lengthFollowsClock.load() && loopBeats > 0 && clockBpm > 0.0)
        endMs = startMs + loopBeats * 60000.0 / clockBpm;

    return endMs;
}

void PadAudioProcessor::setProgress (double clip, double beats) noexcept
{
    progressValue.store (clip);
    beatProgressValue.store (beats);
}

void PadAudioProcessor::publishProgress()
{
    setParameterById (progressId, (float) progressValue.load(), false);
    setParameterById (beatProgressId, (float) beatProgressValue.load(), false);
}

//==============================================================================
void PadAudioProcessor::prepareToPlay (double rate, int block)
{
    if (prepared.load())
        return;

    const juce::ScopedLock sl (renderLock);
    // A clip handed over before is installed now and prepared with the others.
    serviceHandover (false);
    sampleRate.store (rate);
    blockSize.store (block);
    transport.prepareToPlay (block, rate);
    gainStage.prepareToPlay (rate, block);
    volumeStage.prepareToPlay (rate, block);
    balanceStage.prepareToPlay (rate, block);
    if (auto* carried = sequencer.load())
        carried->setSampleRate (rate);
    sourceBlockSize.store (juce::jmax (block, warping.getConnector().getBlockSize()));

    if (source != nullptr)
        source->prepareToPlay (sourceBlockSize.load(), rate);

    prepared.store (true);
}

void PadAudioProcessor::releaseResources()
{
    if (! prepared.load())
        return;

    const juce::ScopedLock sl (renderLock);
    prepared.store (false);
    transport.releaseResources();
    gainStage.releaseResources();
    volumeStage.releaseResources();
    balanceStage.releaseResources();
}

void PadAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl (renderLock);
    const int numSamples = buffer.getNumSamples();
    buffer.clear();
    renderFrom = 0;
    fadeFrom = 0;

    serviceHandover (true);
    readClock();
    applyTempoChange();
    // A start made partway into this block by what rendered before the pad begins at its sample.
    actionOffset = juce::jlimit (0, juce::jmax (0, numSamples - 1), nextStartOffset.exchange (0));
    applyPlayRequests();
    actionOffset = 0;
    startOnceTheClipIsLoaded();
    applyRetrigger();
    reverse = getParameterById (reverseId) >= 0.5f;
    fireQuantizedAction (numSamples);
    driveSequencer();
    wantStretcher();

    if (source == nullptr)
    {
        positionMs.store (getStartMs());
        if (! awaitingSource.load() && playState != stoppedState)
            doStopNow();
        return;
    }

    updateLoop();
    // Told while stopped too: a streamed clip keeps ready where the next start will read.
    source->setStartsGoBackwards (reverse);

    if (startPositionPending)
    {
        startPositionPending = false;
        moveToRegionStart();
    }

    if (looping.load() != source->isLooping())
        looping.load() ? source->startLooping() : source->stopLooping();
    // A loop switched on plays the pass it was switched on in without its fade-in, and a clip's loop is
    // switched on before its first start: that start alone came in harder than every later one.
    if (std::exchange (passFromStart, false))
        source->fadeInNextPass();

    syncToClock (numSamples);

    // A stopped pad has nothing to render: most pads of a session are stopped.
    if (playState == stoppedState)
        return;

    render (buffer, numSamples);
    const int snapshot = checkEndOfClip (playState);
    applyStages (buffer, midi);
    updateProgress();
    updateSpeed (clockBpmHeardNext (numSamples));
    applyRepeat();
    applyFade (buffer, numSamples);
    if (handoverFade)
        ramp (buffer, 0, numSamples, 1.0, 0.0);
    warping.setSpeed (speedRatio);
    warping.setWarpingMode (playingWarpingMode());

    if (snapshot != playState && snapshot == stoppedState)
        doStop (true);
}

void PadAudioProcessor::attachSequencer (SequenceDriver* newSequencer)
{
    const juce::ScopedLock sl (renderLock);
    sequencer.store (newSequencer);
    if (newSequencer != nullptr && prepared.load())
        newSequencer->setSampleRate (sampleRate.load());
}

bool PadAudioProcessor::isActive() const
{
    if (publishedState.load() != stoppedState)
        return true;
    auto* carried = sequencer.load();
    return carried != nullptr && carried->needsClock();
}

void PadAudioProcessor::driveSequencer() noexcept
{
    auto* carried = sequencer.load();
    if (carried == nullptr)
        return;
    auto* clock = beatClock.load();
    // The progress the last block reached: the sequence's events keep to the clip's loop.
    carried->process (progressValue.load(), clock != nullptr ? clock->getBeatsElapsed() : 0.0);
}

void PadAudioProcessor::readClock()
{
    // The attached clock reports its tempo once a block, as its listener would at every change.
    if (auto* clock = beatClock.load())
        reportedClockBpm.store (clock->getBpm());

    // Loop editing freezes the tempo in effect at 0; the tempo reported meanwhile is taken afterwards.
    editLoopMode = getParameterById (editLoopModeId) != 0.0f;
    clockBpm = editLoopMode ? 0.0 : juce::jmax (0.0, reportedClockBpm.load());

    const double length = lengthMs.load();
    double bpm = getParameterById (mediaBpmId) * maxMediaBpm;
    if (length > longClipMs)
        bpm = -bpm;

    if (std::abs (bpm - mediaBpm.load()) > bpmTolerance)
    {
        mediaBpm.store (bpm);
        if (tempoFollowAllowed.load())
            effectiveBpm = std::abs (bpm);
    }
}

void PadAudioProcessor::applyRetrigger()
{
    if (! retriggerPending.load())
        return;

    if (playState == stoppedState)
    {
        retriggerPending.store (false);
        doStart (quantisedStart.load());
        return;
    }

    // The flag stays until the fade has ended and the pad has started again.
    if (playState != stoppingState)
    {
        positionResetPending = true;
        fadeDone = stopFadeDoneFrom (playState);
        setPlayState (stoppingState, false);
        fadeGain = -1.0;
    }
}

void PadAudioProcessor::applyTempoChange()
{
    if (! pendingTempoChange.exchange (false))
        return;

    // The loop changes only with its beats or its tempo: a pad whose rows are read again, as when
    // its take's file comes in, plays on without the fade of a loop change.
    const double bpm = requestedBpm.load();
    if (requestedBeats.load() != loopBeats || bpm != effectiveBpm)
        loopChanged = true;
    loopBeats = requestedBeats.load();
    if (effectiveBpm <= 0.0 && bpm > 0.0)
        phaseOffset.store (0.0);

    effectiveBpm = bpm;
    if (bpm > 0.0)
        resyncPending = true;

    // The loop moves under the clock: its first errors are mended softly, even large ones.
    smallestDrift = driftLimitAfterTempoChangeMs;
}

void PadAudioProcessor::serveSeek()
{
    if (seekPending.exchange (false) && lengthMs.load() > 0.0)
        transport.setNextReadPosition ((juce::int64) std::llround (msToSamples (lengthMs.load() * unitParameter (seekRequestId))));
}

void PadAudioProcessor::syncToClock (int numSamples)
{
    auto* clock = beatClock.load();
    const double beats = repeatBeats > 0.0 ? repeatBeats : (double) loopBeats;
    const bool tempoSynced = mediaBpm.load() > 0.0 && clocks::BeatClock::quantizeIndex (loopBeats) != clocks::BeatClock::noQuantize;
    const bool following = tempoSynced && getParameterById (tempoFollowId) >= 0.5f && clock != nullptr && clock->isRunning()
                        && looping.load();
    const double quantumMs = following ? clock->getQuantizeDurationMs (loopQuantizeIndex) : 0.0;

    if (following && beats <= 0.0)
        phaseOffset.store (1.0);

    if (! following || effectiveBpm <= 0.0 || loopQuantizeIndex == clocks::BeatClock::noQuantize || playState == stoppedState
        || beats <= 0.0 || quantumMs <= 0.0)
    {
        drift = 0.0;
        serveSeek();
        return;
    }

    const double startMs = getStartMs(), loopMs = 60000.0 / effectiveBpm * beats;
    if (seekPending.exchange (false))
    {
        const double from = unitParameter (startOffsetId), to = unitParameter (endOffsetId);
        transport.setNextReadPosition ((juce::int64) std::llround (msToSamples (((to - from) * unitParameter (seekRequestId) + from) * lengthMs.load())));
        phaseOffset.store (1.0);
        resyncPending = true;
    }
    else if (phaseOffset.load() > 0.0)
    {
        resyncPending = true;
    }

    // The clock already stands at the end of the block: its phase is wanted at the sample the render starts from.
    const double rate = sampleRate.load();
    const double sinceMs = -clock->getOffsetToPreviousPoint (loopQuantizeIndex, 0.0) - (numSamples - renderFrom) * 1000.0 / rate;
    const double clockPhase = wrapPhase (-sinceMs / quantumMs);
    const double heardMs = heardPosition() * 1000.0 / rate;
    const double fraction = (heardMs - startMs) / loopMs;

    if (resyncPending)
    {
        resyncPending = false;
        phaseOffset.store (takePhase (clockPhase, fraction));
    }

    double wanted = -wrapPhase (clockPhase - phaseOffset.load());
    if (reverse)
        wanted = 1.0 - wanted;

    // A loop cut short by the clip's end comes round before the clock's loop does: the clock's place
    // is taken where the loop played has come round to, or each block would send the pad past the
    // clip's end and the next one back, a loop's difference away.
    const double played = juce::jmin (loopMs, juce::jmax (16.0, loopLengthMs));
    const double wantedMs = foldInto (startMs + wanted * loopMs, loopStartMs, played);
    drift = foldInto (wantedMs - heardMs, -0.5 * played, played);
    const double error = std::abs (drift);

    if (! skipDriftOnce.exchange (false) && error < smallestDrift)
    {
        // Mended through the speed (updateSpeed), gently: the correction grows with the log of the error.
        smallestDrift = juce::jmax (error, driftLimitMs);
        drift = error < negligibleDriftMs ? 0.0 : std::copysign (std::log (error + 1.0), drift);
        return;
    }

    resyncHard (wantedMs);
}

double PadAudioProcessor::takePhase (double clockPhase, double loopFraction) const noexcept
{
    // A clip taking its phase now is at loopFraction of its loop while the clock is at clockPhase of its own.
    double phase = phaseOffset.load();
    if (phase > 0.0)
        phase = wrapPhase (clockPhase + (reverse ? -loopFraction : loopFraction));

    // The pad's own quantise grid decides where the loop may sit on the clock's loop-length grid.
    const int user = userQuantizeIndex.load();
    if (! juce::isPositiveAndBelow (user, clocks::BeatClock::noQuantize))
        return phase;

    const double grid = clocks::BeatClock::getQuantizeLength (user), loop = clocks::BeatClock::getQuantizeLength (loopQuantizeIndex);
    if (grid >= loop)
        return 0.0;

    phase = std::round (phase * loop / grid) * grid / loop;
    while (phase > 0.0)
        phase -= 1.0;
    return phase;
}

void PadAudioProcessor::resyncHard (double targetMs)
{
    // The samples read ahead before the jump are heard first: the clip lands that much further on.
    const double heard = msToSamples (foldInto (targetMs, loopStartMs, juce::jmax (16.0, loopLengthMs)));
    transport.setNextReadPosition ((juce::int64) std::llround (heard + readAhead));
    drift = 0.0;
}

double PadAudioProcessor::heardPosition() const
{
    // A fresh start has not read ahead yet.
    return (double) transport.getNextReadPosition() - (readAheadUnknown ? 0.0 : readAhead);
}

void PadAudioProcessor::noteReadAhead (juce::int64 from, int rendered)
{
    // Reading ahead (the resampler's window) leaves the transport's position ahead of the sample heard.
    // It builds up in the first block of a start and then rides along, through jumps too.
    if (readAheadUnknown)
        readAhead = (double) (transport.getNextReadPosition() - from) - rendered * warping.getSpeed();
    readAheadUnknown = false;
}

void PadAudioProcessor::updateLoop()
{
    const double startMs = getStartMs();
    double beats = effectiveBpm > 0.0 ? loopBeats : 0.0;
    if (effectiveBpm <= 0.0 || repeatBeats > 0.0)
        beats = repeatBeats;

    double length = getEndMs() - startMs;
    if (beats > 0.0)
    {
        if (effectiveBpm > 0.0)
            length = beats * 60000.0 / effectiveBpm;
        else if (effectiveBpm < 0.0 && clockBpm > 0.0)
            length = beats * 60000.0 / clockBpm;
    }

    // A loop of the clip's beats from a later region start would run past the clip's end into silence.
    if (const double available = lengthMs.load() - startMs; available > 0.0)
        length = juce::jmin (length, available);

    // Length and start change together: taking them one block apart would fade the pad out twice.
    if (std::abs (length - loopLengthMs) > epsilon || std::abs (startMs - loopStartMs) > epsilon)
    {
            loopLengthMs = length;
        loopStartMs = startMs;
        loopChanged = true;
    }

    // A change while playing fades out, waits muted until it is over, and fades in again.
    if (loopChanged)
    {
        if (playState == playingState) setPlayState (changingState, false);
        else if (playState == changingState) setPlayState (mutedState, false);
    }
    else if (playState == changingState || playState == mutedState)
    {
        setPlayState (recoveringState, false);
    }
    else if (playState == recoveringState)
    {
        setPlayState (playingState, false);
    }
}

void PadAudioProcessor::applyRepeat()
{
    const int index = juce::jlimit (0, 9, (int) (unitParameter (repeatFreqId) * 10.0f + 1.0e-4f));
    repeatBeats = repeatBeatsTable[index];

    // A new loop length puts the loop on the grid of its own length.
    const int quantize = clocks::BeatClock::quantizeIndex (repeatBeats > 0.0 ? repeatBeats / speedFactor : (double) loopBeats);
    if (quantize != loopQuantizeIndex)
    {
        loopQuantizeIndex = quantize;
        phaseOffset.store (0.0);
    }

    if (! loopChanged)
        return;

    loopChanged = false;
    const auto previous = source->getLoopRange();
    const double length = juce::jmax (16.0, loopLengthMs);

    if (! source->setLoopRange (loopStartMs, length) && previous.first == loopStartMs && previous.second == length)
        return;

    const double end = loopStartMs + length;
    const double position = positionMs.load();
    if (position >= end)
    {
        const double remainder = std::fmod (position - end, length);
        transport.setNextReadPosition ((juce::int64) std::llround (msToSamples (reverse ? end - remainder : loopStartMs + remainder)));
    }
}

void PadAudioProcessor::render (juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (playState == stoppedState || renderFrom >= numSamples)
        return;

    const auto position = (double) transport.getNextReadPosition();
    const auto length = msToSamples (lengthMs.load());

    warping.setAudioCursor (&cursor);
    pullSources (buffer, renderFrom, numSamples);
    warping.setAudioCursor (nullptr);
    noteReadAhead ((juce::int64) position, numSamples - renderFrom);

    if (length > 0.0)
        applyEnvelope (buffer, renderFrom, numSamples, position, length);
}

void PadAudioProcessor::pullSources (juce::AudioBuffer<float>& buffer, int from, int numSamples)
{
    // A device may change its block size without preparing again: larger blocks are pulled in pieces
    // of the prepared size, so that nothing in the sources grows on the audio thread.
    const int piece = juce::jmax (1, blockSize.load());
    for (int at = from; at < numSamples; at += piece)
        transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, at, juce::jmin (piece, numSamples - at)));
}

PadEnvelope PadAudioProcessor::readEnvelope()
{
    PadEnvelope envelope (getParameterById (startOffsetId), getParameterById (endOffsetId), getParameterById (attackId),
                          getParameterById (decayId), getParameterById (sustainId), getParameterById (releaseId));
    if (envelope.isValid())
        return envelope;

    // Values outside 0..1 (a hand-edited file, a bad controller value) give way to the default shape.
    envelope = PadEnvelope();
    const std::pair<int, float> defaults[] = { { startOffsetId, envelope.start }, { endOffsetId, envelope.end },
                                               { attackId, envelope.attack }, { decayId, envelope.decay },
                                               { sustainId, envelope.sustain }, { releaseId, envelope.release } };
    for (auto [id, value] : defaults)
        setParameterById (id, value, false);

    return envelope;
}

void PadAudioProcessor::applyEnvelope (juce::AudioBuffer<float>& buffer, int from, int numSamples, double position, double length)
{
    const auto relative = readEnvelope();

    if (position > length)
        return;

    if (reverse)
    {
        const double mirror = juce::jmin (length, msToSamples (loopLengthMs));
        if (mirror >= position)
            position = mirror - position;
    }

    const double start = relative.start * length, end = relative.end * length;
    const double attackEnd = start + relative.attack * length;
    const double decayEnd = attackEnd + relative.decay * length;
    const double releaseStart = end - relative.release * length;
    const double sustain = relative.sustain;

    const auto gainAt = [&] (double x) {
        if (x >= end)
            return 0.0;
        if (x < attackEnd)
            return x <= start ? 0.0 : (x - start) / (attackEnd - start);
        if (x < decayEnd)
            return 1.0 + (x - attackEnd) * (sustain - 1.0) / (decayEnd - attackEnd);
        if (x < releaseStart)
            return sustain;
        const double g = sustain - (x - releaseStart) * sustain / (end - releaseStart);
        return g < 0.01 ? 0.0 : g;
    };

    // A looping pad read forwards wraps within its loop in the middle of a block.
    const double loopStart = msToSamples (loopStartMs), loopLength = msToSamples (juce::jmax (16.0, loopLengthMs));
    const bool wraps = looping.load() && ! reverse && position < loopStart + loopLength;

    const int channels = buffer.getNumChannels();
    for (int i = from; i < numSamples; ++i)
    {
        double x = position + (i - from);
        if (wraps && x >= loopStart + loopLength)
            x -= loopLength;

        const auto g = (float) gainAt (x);
        for (int c = 0; c < channels; ++c)
            buffer.getWritePointer (c)[i] *= g;
    }
}

int PadAudioProcessor::checkEndOfClip (int snapshot)
{
    const double rate = sampleRate.load();
    const double position = rate > 0.0 ? (double) transport.getNextReadPosition() * 1000.0 / rate : 0.0;
    positionMs.store (position);

    if (playState != stoppedState)
        playedMs.store (playedMs.load() + (double) blockSize.load() * 1000.0 / rate * std::abs (speedRatio));

    const bool atEnd = reverse ? getStartMs() >= position : position >= getEndMs();

    if (looping.load() || ! atEnd || ! (playState == playingState || playState == startingState))
        return snapshot;

    if (recording)
    {
        setParameterById (loopEndId, 1.0f, true);
        return snapshot;
    }

    return stoppedState;
}

void PadAudioProcessor::applyStages (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    recording = getParameterById (recordingId) >= 0.5f;
    gainStage.setGain (2.0f * unitParameter (gainId));
    volumeStage.setVolume (getParameterById (muteId) >= 0.5f ? 0.0f : unitParameter (volumeId));
    balanceStage.setBalance (unitParameter (panId));

    // A stopped pad renders nothing through its stages: a fresh start takes their settings as they
    // are now (it fades in on its own), or its first block would ramp from the last play's, heard
    // even at no gain.
    if (std::exchange (stagesFromRest, false))
    {
        gainStage.jumpToGain();
        volumeStage.jumpToVolume();
        balanceStage.jumpToBalance();
    }

    gainStage.processBlock (buffer, midi);
    volumeStage.processBlock (buffer, midi);
    balanceStage.processBlock (buffer, midi);
}

void PadAudioProcessor::updateProgress()
{
    if (playState == stoppedState && ! recording)
    {
        setProgress (0.0, 0.0);
        return;
    }

    const double length = lengthMs.load();
    const double rate = sampleRate.load();
    const double transportMs = rate > 0.0 ? (double) transport.getNextReadPosition() * 1000.0 / rate : 0.0;
    const double elapsed = positionMs.load() - getStartMs();
    double progress = length > 0.0 ? juce::jlimit (0.0, 1.0, transportMs / length) : 0.0;

    const double beats = length > longClipMs ? std::abs (mediaBpm.load()) * length / 60000.0 : (double) loopBeats;
    const double span = effectiveBpm > 0.0 ? 60000.0 / effectiveBpm * beats : length;
    double beatProgress = span > 0.0 ? juce::jlimit (0.0, 1.0, elapsed / span) : progress;

    if (reverse)
    {
        progress = 1.0 - progress;
        beatProgress = 1.0 - beatProgress;
    }

    setProgress (progress, beatProgress);
}

PadAudioProcessor::FollowedSpeed PadAudioProcessor::followSpeed (double bpm, double atClockBpm, double factor, bool editing) const noexcept
{
    const bool tempoFollow = getParameterById (tempoFollowId) >= 0.5f;
    const bool stretching = getParameterById (timeStretchId) >= 0.5f && ! editing && tempoFollowAllowed.load();
    const double effective = ! stretching ? 0.0 : tempoFollow ? std::abs (bpm) / factor : std::abs (bpm);

    double ratio = bpm != 0.0 && effective != 0.0 && atClockBpm >= 0.0 ? atClockBpm / effective : 1.0;
    if (! editing && (effective <= 0.0 || ! tempoFollow))
        ratio = factor;

    return { stretching && tempoFollow, effective, ratio };
}

double PadAudioProcessor::clockBpmHeardNext (int numSamples) const
{
    auto* clock = beatClock.load();
    const double ahead = warping.getOutputBeforeNewSpeed(), rate = sampleRate.load();
    if (clock == nullptr || editLoopMode || ahead <= 0.0 || rate <= 0.0)
        return clockBpm;
    return juce::jmax (0.0, clock->getMeanBpmAhead (ahead * 1000.0 / rate, numSamples * 1000.0 / rate));
}

void PadAudioProcessor::updateSpeed (double atClockBpm)
{
    const double factorParameter = getParameterById (speedFactorId);
    if (factorParameter != lastSpeedFactorParameter)
    {
        lastSpeedFactorParameter = factorParameter;
        speedFactor = speedFromParameter (factorParameter);
    }

    const auto followed = followSpeed (mediaBpm.load(), atClockBpm, speedFactor, editLoopMode);
    effectiveBpm = followed.effectiveBpm;
    if (followed.followsTempo)
        loopBeats = (int) std::ceil (requestedBeats.load() / speedFactor - epsilon);

    double ratio = followed.ratio;

    if (reverse)
        ratio = -ratio;

    auto* clock = beatClock.load();
    if (quantisedStart.load() && (clock == nullptr || ! clock->isRunning()))
        ratio = 0.0;

    // A clip pad is transposed by its stretcher, which keeps the tempo; any other pad by its speed.
    if (! clipPad)
        ratio *= getTransposeFactor();
    else
        warping.pitch = getTransposeFactor();

    tempoRatio = ratio;
    speedRatio = drift != 0.0 && ratio != 0.0 ? juce::jlimit (-20.0, 20.0, ratio + drift / 50.0) : ratio;
}

void PadAudioProcessor::wantStretcher()
{
    if (! clipPad)
        return;
    if (source == nullptr)
    {
        warping.setStretcherWanted (false);
        return;
    }

    const double bpm = mediaBpm.load();
    auto* clock = beatClock.load();
    const double asked = clock != nullptr && ! editLoopMode ? juce::jmax (0.0, clock->getBpmAsked()) : clockBpm;

    // A stopped pad needs kits before a start at the tempo now or at the one asked for the next beat.
    // A playing one also while its clip follows a tempo: a change applies on a beat a notice of 150 ms
    // ahead, or at once (Link), too soon for every pad in play to make its kits then.
    bool wanted = stretchesAt (bpm, clockBpm, editLoopMode) || stretchesAt (bpm, asked, editLoopMode);
    if (! wanted && playState != stoppedState)
    {
        const auto followed = followSpeed (bpm, clockBpm, speedFromParameter (getParameterById (speedFactorId)), editLoopMode);
        wanted = warping.getWarpingMode() != 0 || (followed.followsTempo && followed.effectiveBpm > 0.0);
    }
    warping.setStretcherWanted (wanted, playState != stoppedState);
}

bool PadAudioProcessor::stretchesAt (double clipBpm, double atClockBpm, bool editing) const noexcept
{
    const double bpm = std::isfinite (clipBpm) ? juce::jlimit (-maxMediaBpm, maxMediaBpm, clipBpm) : 0.0;
    const auto followed = followSpeed (bpm, atClockBpm, speedFromParameter (getParameterById (speedFactorId)), editing);
    return warpingModeFor (followed.effectiveBpm, followed.ratio) != 0;
}

int PadAudioProcessor::getWarpingMode() const noexcept
{
    // The stretcher's kits are made once the clip needs them, within milliseconds: a block that comes
    // before they are in plays the clip resampled, not silent (a start would come in at full level
    // once they were), and hands over to the stretcher as a change of tempo does.
    return warping.stretcherHasKits() ? warpingModeFor (effectiveBpm, tempoRatio) : 0;
}

int PadAudioProcessor::playingWarpingMode() const noexcept
{
    // A stretched loop whose tempo comes back to its clip's own keeps its stretcher until its next
    // start: handed to the resampler in play, it jumps from the stretcher's phases to the clip's own,
    // a click of several milliseconds. Stretching switched off hands it over at once.
    const int mode = getWarpingMode();
    const bool stillStretched = clipPad && getParameterById (timeStretchId) >= 0.5f && effectiveBpm > 0.0;
    return mode == 0 && stillStretched ? warping.getWarpingMode() : mode;
}

int PadAudioProcessor::warpingModeFor (double stretchedBpm, double ratio) const noexcept
{
    // The stretcher keeps the pitch while the tempo is followed; at speed 1 the clip plays sample for sample.
    const bool mayStretch = clipPad && getParameterById (timeStretchId) >= 0.5f;
    const bool transposed = mayStretch && std::abs (getTransposeFactor() - 1.0) > epsilon;
    // The tempo's own rate decides: a phase correction must not switch the stretcher on and off.
    return transposed || (mayStretch && stretchedBpm > 0.0 && std::abs (std::abs (ratio) - 1.0) > epsilon) ? 2 : 0;
}

void PadAudioProcessor::applyFade (juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (speedRatio == 0.0 && playState != stoppedState)
    {
        buffer.clear();
        return;
    }

    switch (playState)
    {
        case startingState:
            applyStartFade (buffer, numSamples);
            break;

        case stoppingState:
        {
            const double length = stopFadeLength();
            // The fade lasts exactly its length from the sample the stop came at, then the block is silent.
            const int span = juce::jmin (numSamples - fadeFrom, juce::jmax (0, (int) std::ceil (length) - fadeDone));
            const double from = fadeGain >= 0.0 ? fadeGain : juce::jmin (1.0, (length - fadeDone) / length);
            fadeDone += span;
            const double to = juce::jmax (0.0, (length - fadeDone) / length);
            ramp (buffer, fadeFrom, fadeFrom + span, from, to);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.clear (c, fadeFrom + span, numSamples - fadeFrom - span);
            fadeGain = to;

            if (fadeDone >= length)
                doStopNow();
            break;
        }

        case recoveringState: ramp (buffer, 0, numSamples, 0.0, 1.0); break;
        case changingState:   ramp (buffer, 0, numSamples, 1.0, 0.0); break;
        case mutedState:      buffer.clear(); break;
        default: break;
    }
}

void PadAudioProcessor::applyStartFade (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The fade lasts a block's length from the start sample, into the next block for a start inside
    // one: a start on a grid point late in a block is heard as one on a block's edge. A start from a
    // stop's fade goes on from the gain that fade had reached.
    const double length = blockSize.load();
    if (fadeGain >= 0.0)
    {
        fadeDone = (int) std::lround (fadeGain * length);
        fadeGain = -1.0;
    }

    const int span = juce::jmin (numSamples - renderFrom, juce::jmax (0, (int) length - fadeDone));
    const double from = fadeDone / length;
    fadeDone += span;
    ramp (buffer, renderFrom, renderFrom + span, from, fadeDone / length);

    if (fadeDone >= length)
        setPlayState (playingState, false);
}

double PadAudioProcessor::stopFadeLength() const noexcept
{
    // A hold loop let go fades over its release; any other stop, and a retrigger, over a block.
    const double length = blockSize.load();
    if (playMode.load() == holdLoopMode && ! retriggerPending.load())
        return juce::jmax (length, getParameterById (releaseId) * msToSamples (lengthMs.load()));
    return length;
}

int PadAudioProcessor::stopFadeDoneFrom (int state) const noexcept
{
    // A stop in a start's fade goes down from the gain that fade has reached, not from full level.
    if (state != startingState)
        return 0;
    const double reached = fadeGain >= 0.0 ? fadeGain : fadeDone / (double) blockSize.load();
    return (int) std::lround ((1.0 - reached) * stopFadeLength());
}

} // namespace marlowfen_engine
