/*
 * Plays a source at a signed, changing speed, split by a warping function into a tempo for the
 * time-stretcher and a ratio for the resampler. Setters mostly leave requests; each
 * getNextAudioBlock compares them with the previous block's state, and the edges found decide on
 * seeks, resets and ramps. Audio is pulled from the connector through the stretcher to the
 * resampler, or in mode 0 from the connector straight to the resampler. The position a renderer
 * returns is the one the next block starts from, and it can lag the connector, because the
 * stretcher reads ahead of what is heard.
 */
#include "ombra/warp/WarpingAudioSource.h"

#include <cmath>

namespace ombra
{

namespace warping_audio_source
{

constexpr int speedGainFunction = 4;
// Bounds the glide's samples in both directions before they are mapped.
constexpr float maxGlideSpeed = 20.0f;

/** The nearest integer, halves to the even one. */
juce::int64 nearest (double x) noexcept { return (juce::int64) std::nearbyint (x); }

} // namespace warping_audio_source

using namespace warping_audio_source;

WarpingAudioSource::WarpingAudioSource (bool withElastique)
{
    if (withElastique)
    {
        elastique = std::make_unique<ElastiqueAudioSource> (&connector, false);
        // Nothing but the owner's pitch, at unity unless written, moves it away from unity.
        elastique->sizeForUnityPitch();
        scratch = std::make_unique<ScratchAudioSource> (elastique.get(), false);
        // The second route past the stretcher; both renderers choose it through useAlternative
        // while the mode is 0.
        scratch->setAlternativeSource (&connector, false);
    }
    else
    {
        scratch = std::make_unique<ScratchAudioSource> (&connector, false);
    }

    setGlideTime (defaultGlideMs);
}

WarpingAudioSource::~WarpingAudioSource() = default;

void WarpingAudioSource::prepareToPlay (int samplesPerBlockExpected, double rate)
{
    // Positions count frames, so a new rate rescales both to keep their time: frame 44100 at 44.1
    // kHz becomes 48000 at 48 kHz.
    if (sampleRate > 0.0 && rate != sampleRate)
    {
        pendingPosition = nearest ((double) pendingPosition.load() * rate / sampleRate);
        position = nearest ((double) position * rate / sampleRate);
    }

    scratch->prepareToPlay (samplesPerBlockExpected, rate);
    sampleRate = rate;
    // Comes last because the glide is rounded to whole samples at the new rate.
    applyGlideTime();
}

void WarpingAudioSource::setStretcherInUse (bool inUse)
{
    if (elastique != nullptr)
        elastique->setInUse (inUse);
}

void WarpingAudioSource::releaseResources()
{
    scratch->releaseResources();
}

// Only leaves a request, which the next rendered block serves. Asking for the position already
// reached withdraws an earlier request instead.
void WarpingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    pendingPosition = newPosition;
    positionPending = newPosition != position;
}

juce::int64 WarpingAudioSource::getNextReadPosition() const
{
    return positionPending ? pendingPosition.load() : position;
}

// The sign of speed carries the direction. The flag only keeps a repeated call from flipping it
// back.
void WarpingAudioSource::setReversed (bool shouldBeReversed)
{
    if (shouldBeReversed == reversed)
        return;

    reversed = shouldBeReversed;
    speed = -speed.load();
}

// The time asked for is kept unrounded, so that prepareToPlay can apply it afresh at another rate.
void WarpingAudioSource::setGlideTime (double ms)
{
    requestedGlideMs = ms;
    if (sampleRate > 0.0)
        applyGlideTime();
}

void WarpingAudioSource::applyGlideTime()
{
    if (sampleRate <= 0.0 || (double) scratch->getDefaultRampTime() == requestedGlideMs)
        return;

    // Rounded to whole samples: 10.01 ms at 48 kHz is 480.48 samples, so 480, and the glide
    // becomes 10 ms.
    glideMs = (double) nearest (requestedGlideMs * sampleRate / 1000.0) * 1000.0 / sampleRate;
    scratch->setDefaultRampTime ((float) glideMs);
}

// Unlike replaceSource, this drops what the resampler holds and marks the stretcher stale, so that
// nothing of the old source is played on.
void WarpingAudioSource::setSource (ReversibleAudioSource* newSource)
{
    connector.setSource (newSource, false);
    source = newSource;
    scratch->reset();
    stretcherStale = true;
}

// Swaps the source in mid-play: the read position is taken before the swap and written back after
// it, and the resampler and stretcher keep what they hold.
void WarpingAudioSource::replaceSource (ReversibleAudioSource* newSource)
{
    const auto reached = connector.getNextReadPosition();
    connector.setSource (newSource, false);
    connector.setNextReadPosition (reached);
    source = newSource;
}

void WarpingAudioSource::reset()
{
    // Emptying the stretcher is left to takeStretcherOver, in the next block that stretches.
    stretcherStale = true;
    scratch->reset();
    if (cursor != nullptr)
        cursor->reset();
}

void WarpingAudioSource::expectStarts (const juce::AudioBuffer<float>& input, int startMode, double startSpeed)
{
    // Written as a negated comparison so that a NaN speed is turned away along with zero and
    // negative ones.
    if (elastique == nullptr || startMode == 0 || ! (startSpeed > 0.0))
        return;

    // The warping function in use belongs to the audio thread.
    MultiWarpingFunction function;
    function.select (WarpingFunction::indexForMode (startMode));
    elastique->expectStarts (input, function.map ((float) startSpeed).stretch, (float) pitch.load());
}

void WarpingAudioSource::setPositionMs (double ms)
{
    setNextReadPosition ((juce::int64) (ms * sampleRate / 1000.0 + 0.5));
}

double WarpingAudioSource::getPositionMs() const
{
    return sampleRate > 0.0 ? (double) getNextReadPosition() * 1000.0 / sampleRate : 0.0;
}

// Selecting here changes the function setWarp maps with. The warp in effect is a stored result and
// stays, and setWarp selects its own mode again before mapping.
bool WarpingAudioSource::isPureTimeStretchAt (int forMode, double forSpeed)
{
    if (forMode == 0)
        return false;

    warpingFunction.select (WarpingFunction::indexForMode (forMode));
    return warpingFunction.map ((float) forSpeed).resample == 1.0f;
}

bool WarpingAudioSource::canStretchWithPitch (double forPitch, int forMode, double forSpeed)
{
    return isPureTimeStretchAt (forMode, forSpeed)
        && ElastiqueStretcher::isWithinStretchLimits ((float) forPitch, (float) std::abs (forSpeed));
}

void WarpingAudioSource::beginScratch (bool useGlide, bool stopNow)
{
    if (stopNow)
        scratch->setTargetSpeed (0.0f, 0.0f);

    scratchRequested = true;
    scratchGlideMode = useGlide;
    // Cancels a pending return to the default glide time, so the scratch keeps the time in effect.
    restoreGlide = false;
}

// An immediate end sets a zero glide, which getNextAudioBlock replaces with the default once a
// block has been rendered with it. Index 1 makes the next scratch set up a new glide.
void WarpingAudioSource::endScratch (bool immediately)
{
    scratchRequested = false;
    glideIndex = 1;
    setGlideTime (immediately ? 0.0 : defaultGlideMs);
    restoreGlide = immediately;
}

void WarpingAudioSource::jumpToSpeed()
{
    setGlideTime (0.0);
    restoreGlide = true;
}

// May be called several times a block: the mapping is skipped while mode and speed are those of
// the last one.
void WarpingAudioSource::setWarp (int newMode, float newSpeed)
{
    if (newSpeed == currentSpeed && newMode == mode)
        return;

    warpingFunction.select (WarpingFunction::indexForMode (newMode));
    warp = warpingFunction.map (newSpeed);
    mode = newMode;
    currentSpeed = warp.getSignedSpeed();
}

// Moves the readers only. The caller has to carry the returned position into the block's result.
juce::int64 WarpingAudioSource::seek (juce::int64 to)
{
    // The stretcher takes the jump at the block's start (takeStretcherOver): left by the resampler, it
    // is reset where it takes over again.
    connector.setNextReadPosition (to);
    if (cursor != nullptr)
        cursor->setPosition (to);

    return to;
}

ElastiqueStretcher::Reset WarpingAudioSource::resetFor (const Edges& edges) const noexcept
{
    // Any jump but a start comes where the clip plays.
    return edges.playingChange && playingActive ? ElastiqueStretcher::Reset::start : ElastiqueStretcher::Reset::inPlay;
}

juce::int64 WarpingAudioSource::advancePosition()
{
    // While stretching, the connector's read position is ahead of the sound, so the cursor turns
    // the frames the stretcher consumed into a position. An empty cursor leaves the position where
    // it was.
    if (mode != 0)
    {
        const int consumed = elastique != nullptr ? elastique->takeConsumedFrames() : 0;
        scratch->takeMovedDistance();

        if (cursor == nullptr)
            return 0;
        return cursor->isEmpty() ? position : cursor->advance (consumed);
    }

    // In mode 0 nothing is held in the stretcher, so the connector's own position serves and the
    // cursor just follows.
    const auto reached = connector.getNextReadPosition();
    const auto moved = scratch->takeMovedDistance();
    if (cursor != nullptr && ! cursor->isEmpty())
        cursor->advance ((int) moved);

    return reached;
}

void WarpingAudioSource::setStretch (float tempo, float stretchPitch)
{
    if (elastique != nullptr)
    {
        elastique->setTempo (tempo);
        elastique->setPitch (stretchPitch);
    }
}

// The begin and end calls bracket every pull, so a scratch glide makes a pair for each of its
// sub-blocks.
void WarpingAudioSource::renderOutput (const juce::AudioSourceChannelInfo& info)
{
    if (elastique != nullptr)
        elastique->beginBlock();

    scratch->getNextAudioBlock (info);

    if (elastique != nullptr)
        elastique->endBlock();
}

void WarpingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // The exchange comes first in the condition, so a start request is used up even when playing
    // is not requested.
    const bool started = startRequested.exchange (false) && playingRequested;
    // Built before the active flags are overwritten and while mode is still the last block's. A
    // start requested during play counts as a change of playing, which restarts the clip.
    Edges edges { scratchActive != scratchRequested, playingActive != playingRequested || started, mode };
    scratchActive = scratchRequested;
    playingActive = playingRequested;

    // Without a source the block is silent, but the warp still follows the requests, and a pending
    // position waits for a source.
    if (source == nullptr)
    {
        setWarp (requestedMode, (float) speed);
        pureTimeStretch = requestedMode != 0 && warp.resample == 1.0f;
        info.clearActiveBufferRegion();
        return;
    }

    const bool glideBlock = scratchActive && scratchGlideMode && requestedMode == 0;
    position = glideBlock ? renderScratchGlide (info, edges) : renderNormal (info, edges);

    outputSpeed = connector.isReversed() ? -scratch->getCurrentSpeed() : scratch->getCurrentSpeed();
    // Checked after rendering, so the zero ramp has served at least one block.
    if (restoreGlide && scratch->getDefaultRampTime() == 0.0f)
    {
        restoreGlide = false;
        setGlideTime (defaultGlideMs);
    }
}

// Has to run after setWarp but before the seek and setReversed: it compares the new warp's
// direction with the connector's old one, and needs the position request still pending. Coming
// from mode 0 counts as a jump because the stretcher was bypassed.
bool WarpingAudioSource::jumpsIn (const Edges& edges) const noexcept
{
    const bool started = edges.playingChange && playingActive;
    const bool moved = positionPending && pendingPosition != position;
    const bool turned = std::signbit (warp.getSignedSpeed()) != connector.isReversed();
    return edges.previousMode == 0 || started || moved || turned;
}

void WarpingAudioSource::takeStretcherOver (const Edges& edges)
{
    if (mode == 0 || elastique == nullptr || ! (stretcherStale || jumpsIn (edges)))
        return;

    // Emptying the stretcher where it plays would cost several blocks' time: without a spare ready,
    // or with the session's block spent on other pads' hand-overs, the resampler plays the block,
    // from the same sample, and hands over to the stretcher at the first block that finds one, as a
    // change of tempo hands over (a jump worked out whole).
    const auto kind = resetFor (edges);
    // A refused reset leaves the stretcher stale and the mode at 0, so the next block tries again.
    stretcherStale = ! resetWithinBudget (kind);
    if (stretcherStale)
        setWarp (0, (float) speed);
    else if (edges.previousMode == 0 && kind == ElastiqueStretcher::Reset::inPlay)
        elastique->fadeInFromResampledInput();
}

// Only resets in play draw on the shared budget; starts pass freely. A share taken for a reset
// that then finds nothing ready is given back for others to use.
bool WarpingAudioSource::resetWithinBudget (ElastiqueStretcher::Reset kind)
{
    auto* budget = kind == ElastiqueStretcher::Reset::inPlay ? handOverBudget.load (std::memory_order_acquire) : nullptr;
    if (budget != nullptr && ! budget->tryTake())
        return false;

    const bool reset = elastique->resetIfReady (kind);
    if (! reset && budget != nullptr)
        budget->giveBack();
    return reset;
}

juce::int64 WarpingAudioSource::renderNormal (const juce::AudioSourceChannelInfo& info, const Edges& edges)
{
    setWarp (requestedMode, (float) speed);
    // May put the mode back to 0, so everything below must test mode, not requestedMode.
    takeStretcherOver (edges);
    if (elastique != nullptr)
        scratch->useAlternative (mode == 0);

    juce::int64 reached = position;
    bool repositioned = false;
    float rememberedRamp = 0.0f;

    // Modes on the same side of the stretcher, such as 1 to 2, read on without a seek unless there
    // is a jump or a start. Crossing between mode 0 and a stretching mode always seeks, since the
    // connector's position means something else on each side.
    if (edges.previousMode == mode || (edges.previousMode != 0 && mode != 0))
    {
        if (positionPending && pendingPosition != position)
        {
            reached = seek (pendingPosition);
            positionPending = false;
            repositioned = true;
        }
        else if (edges.playingChange && playingActive)
        {
            reached = seek (position);
            repositioned = true;
        }
    }
    else
    {
        reached = seek (positionPending ? pendingPosition.load() : position);
        positionPending = false;
        repositioned = true;
    }

    // The resampler's history belongs to the last play: kept, a start would begin with the last few
    // samples played before it. (A jump keeps it: the owner counts its read-ahead through jumps.)
    if (edges.playingChange && playingActive)
        scratch->reset();

    if ((edges.playingChange && ! playingActive) || speed == 0.0)
    {
        // A stop or zero speed takes effect at once: the default ramp is zero for this block only
        // and is put back after rendering.
        rememberedRamp = scratch->getDefaultRampTime();
        scratch->setDefaultRampTime (0.0f);
    }

    const bool backwards = std::signbit (warp.getSignedSpeed());
    // A turn goes back to the position heard, because the connector may have read past it. A seek
    // already made above does the same.
    if (backwards != connector.isReversed() && ! repositioned)
        reached = seek (position);
    connector.setReversed (backwards);

    // Across a change of mode the ratio must not ramp: going from 1.5 in mode 0 to 1 under the
    // stretcher would be heard as a slide in pitch.
    if (mode == edges.previousMode)
        scratch->setTargetSpeed (warp.resample);
    else
        scratch->setTargetSpeed (warp.resample, 0.0f);

    setStretch (warp.stretch, (float) pitch.load());
    scratch->setSpeedGainFunction (speedGainFunction);
    renderOutput (info);

    if (rememberedRamp > 0.0f)
        scratch->setDefaultRampTime (rememberedRamp);

    reached = advancePosition();
    pureTimeStretch = mode != 0 && warp.resample == 1.0f;
    return reached;
}

juce::int64 WarpingAudioSource::renderScratchGlide (const juce::AudioSourceChannelInfo& info, const Edges& edges)
{
    setWarp (0, (float) speed);
    if (elastique != nullptr)
        scratch->useAlternative (true);
    scratch->setSpeedGainFunction (speedGainFunction);
    juce::int64 reached = position;

    // Coming from a stretching mode, the resampler has to take over at the position heard, not
    // where the stretcher had read to.
    if ((edges.scratchChange && edges.previousMode != 0) || (positionPending && pendingPosition != position))
    {
        reached = seek (positionPending ? pendingPosition.load() : position);
        positionPending = false;
    }

    auto glideSamples = (int) nearest (sampleRate * glideMs / 1000.0);
    // A start at zero speed has nothing to glide from, so it takes the zero-step path below.
    if (edges.scratchChange && edges.playingChange && playingActive && speed == 0.0)
        glideSamples = 0;

    // Steps are about eight samples long: a 10 ms glide at 48 kHz is 480 samples, and in blocks of
    // 128 that gives 16 sub-blocks a block, 60 steps and a step length of 8.
    const auto subBlocks = (int) std::ceil ((float) info.numSamples / 8.0f);
    const auto steps = (int) std::ceil ((double) glideSamples / info.numSamples * subBlocks);
    const int stepLength = steps > 0 ? glideSamples / steps : 0;
    const auto stepMs = (float) (stepLength * 1000.0 / sampleRate);

    // Needed for the return below, which renders nothing and so leaves a silent block.
    info.clearActiveBufferRegion();
    pureTimeStretch = false;

    if (steps == 0)
    {
        setWarp (requestedMode, 0.0f);
        scratch->setTargetSpeed (warp.resample, 0.0f);
        setStretch (warp.stretch, warp.pitch);
        connector.setReversed (false);
        glideIndex = 1;
        return reached;
    }

    // The step count follows the block size and glide time, so an index kept from the last block
    // may now lie past the end.
    if (glideIndex >= steps)
        glideIndex = 1;

    // The speed is read only here, so one written in mid-glide is taken up by the next glide,
    // which sets out from the speed then reached.
    if (glideIndex == 1)
    {
        const float from = connector.isReversed() ? -scratch->getCurrentSpeed() : scratch->getCurrentSpeed();
        glide.setup (from, speed, glideMs, steps);
    }

    // At a glide's first step this asks for sample -1, which getSample has to accept.
    double previous = glide.getSample (glideIndex - 2);
    int at = info.startSample;

    for (int sub = 0; sub < subBlocks; ++sub)
    {
        const double current = juce::jlimit ((double) -maxGlideSpeed, (double) maxGlideSpeed, glide.getSample (glideIndex - 1));
        // Neighbouring glide samples never have opposite signs, so they give the direction.
        const bool backwards = current * previous > 0.0 || current == 0.0 ? std::signbit (previous) : std::signbit (current);

        // Coming to rest keeps the direction: -0.1 then 0 is still backwards, while 0 then 0.2 is
        // forwards.
        connector.setReversed (backwards);
        setWarp (requestedMode, (float) current);
        // Ramping over exactly one step joins the glide's samples into a continuous change of
        // speed.
        scratch->setTargetSpeed (warp.resample, stepMs);
        setStretch (warp.stretch, warp.pitch);

        const int length = std::min (stepLength, info.startSample + info.numSamples - at);
        if (length > 0)
            renderOutput (juce::AudioSourceChannelInfo (info.buffer, at, length));
        at += std::max (length, 0);
        reached = advancePosition();

        // The index holds at the last step to the block's end. With 60 steps and 16 a block, the
        // fourth block starts at 49, reaches 60 at its twelfth sub-block and stays there for the
        // other four.
        if (glideIndex < steps)
            ++glideIndex;
        previous = current;
    }

    // A finished glide starts over in the next block, towards whatever the speed is by then.
    if (glideIndex >= steps)
        glideIndex = 1;

    return reached;
}

} // namespace ombra
