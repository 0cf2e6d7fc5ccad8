// The pad's play path: presses and play commands, quantised requests, the action fired at the grid
// point and the processor's play state coming back.
#include "engine/session/Pad.h"

#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Sequencer.h"
#include "engine/session/Session.h"

#include <cmath>
#include <limits>

namespace marlowfen_engine
{

namespace pad_play
{

// Threshold used both to tell two values apart and to tell a press from a release: a magnitude at
// or below it counts as zero.
constexpr double epsilon = std::numeric_limits<double>::epsilon();
/** The pack's quantisation while no pack is loaded, in beats. */
constexpr double defaultPackQuantize = 4.0;
/** A drumming pad's quantisation while no pack is loaded: an eighth of a beat. */
constexpr int defaultDrumQuantizeIndex = 0;
// Values held in requestedPlayState. noRequest also stands there while only a recording waits for
// the grid point, so actionScheduled alone does not prove that a start or stop is waiting.
constexpr int stopRequest = 0, startRequest = 1, noRequest = -1;

// The tolerance is absolute, not relative. A NaN on either side compares as false, so it reads as
// "no difference".
bool differs (double a, double b) noexcept { return std::abs (a - b) > epsilon; }

// The names stand in the order of the clock's quantisation indices, so the table and that order
// must change together. An index outside 0 to 8 gives "none".
juce::String quantizeText (double beats)
{
    static const char* const names[] { "1/8", "1/4", "1/2", "1", "2", "4", "8", "16", "32" };
    const int index = clocks::BeatClock::quantizeIndex (beats);
    return juce::isPositiveAndBelow (index, 9) ? names[index] : "none";
}

} // namespace pad_play

using namespace pad_play;

// Moves the pad from one processor to another. audioProcessor keeps whatever is passed, while
// playProcessor is set only for a PadAudioProcessor; null or another kind leaves the pad detached,
// and the methods here that load playProcessor then skip their processor work.
void Pad::setAudioProcessor (PadProcessor* processor)
{
    // The pointer is emptied before the old processor is unhooked, so a parameter callback
    // arriving meanwhile finds null and returns.
    if (auto* previous = playProcessor.exchange (nullptr))
    {
        previous->attachQuantizedActionTarget (nullptr);
        previous->removeListener (this);
        previous->attachSequencer (nullptr);
    }

    audioProcessor.store (processor);
    auto* padProcessor = dynamic_cast<PadAudioProcessor*> (processor);

    if (padProcessor == nullptr)
        return;

    padProcessor->attachQuantizedActionTarget (this);
    padProcessor->addListener (this);
    padProcessor->setTempoFollowAllowed (kind != drummingPad);
    padProcessor->attachSequencer (sequencer.get());

    if (auto* session = Session::getInstance())
    {
        padProcessor->setBeatClock (session->getBeatClock());
        if (auto* root = session->getAudioProcessor())
            padProcessor->setHandOverBudget (&root->getHandOverBudget());
    }

    // Stored last: until then audioProcessorParameterChanged ignores the new processor, so no
    // state comes back from one that is only half wired.
    playProcessor.store (padProcessor);
}

//==============================================================================
void Pad::setPlayAndVolume (double x)
{
    if (! std::isfinite (x))
        return;

    // A negative value below the threshold also counts as a press, but the v >= 0.0 test at the
    // end keeps it from becoming the volume.
    const bool down = std::abs (x) > pad_play::epsilon;
    double v = volume.load();
    // Starting from -1 lets a new press win over the old volume. With the volume at 0.8, a press
    // of 0.5 gives 0.5; while held, 0.3 then changes nothing and 0.7 raises it to 0.7. On release
    // v is the current volume, so nothing is set.
    if (! pressed.load() && down)
        v = -1.0;
    if (down && (playModeId == PadAudioProcessor::holdLoopMode || x > v))
        v = x;

    // The exchange turns a stream of values into edges: onPress runs once when the pad goes down
    // and once when it comes up, however many pressure values arrive in between.
    const bool pressChanged = pressed.exchange (down) != down;

    // A refused press keeps its pressed state, so that its release is not taken for a new press.
    if (pressChanged && down && ! mayPlay())
        return;

    if (pressChanged)
    {
        onPress (down);
        publishState (playCommand, control::ControlValue::logic (isPlaying()));
        publishState (pressedCommand, control::ControlValue::logic (down));
        updatePadState (true);
    }

    // A new press sets the volume to its velocity, a held pad only gets louder (except in hold-loop
    // mode, where every value counts) and a release never changes it.
    if (velocitySensitive && v >= 0.0 && differs (v, volume.load()))
        setVolume (v);
}

// Keeps the value as velocity for setPlaying, which turns it into the volume parameter when the
// start happens. A zero does not overwrite it here, so a start still waiting for the grid point
// keeps the strength of its press.
void Pad::setNormalPlay (double value)
{
    if (! std::isfinite (value))
        return;

    if (std::abs (value) > pad_play::epsilon)
        velocity.store (value);

    setPlay (std::abs (value) > pad_play::epsilon);
}

// Turns a press into a start or stop request according to the play mode. A release goes to the
// recording in every mode, but makes a request only in hold-loop mode.
void Pad::onPress (bool down)
{
    forwardPressToRecording (down);
    lastPress = down;
    if (! down && playModeId != PadAudioProcessor::holdLoopMode)
        return;

    applyExclusivity (getQuantizeIndex());

    // While an action waits, the request is left alone and requestPlayState sees the second call.
    // A playing loop pressed once asks for a stop; pressed again before the grid point, the stop
    // is cancelled and the loop plays on.
    if (! actionScheduled.load())
    {
        switch (playModeId)
        {
            case PadAudioProcessor::loopMode:
                requestedPlayState.store (isPlaying() ? stopRequest : startRequest);
                break;
            case PadAudioProcessor::oneShotMode:
            case PadAudioProcessor::oneShotRetriggerMode:
                // A one-shot that is playing stops on the next press, unless it retriggers; then
                // each press is a start, which setPlaying turns into a restart.
                requestedPlayState.store (isRetrigger() || ! isPlaying() ? startRequest : stopRequest);
                break;
            case PadAudioProcessor::holdLoopMode:
                requestedPlayState.store (down ? startRequest : stopRequest);
                break;
            default:
                break;
        }
    }

    requestPlayState (getQuantizeIndex());
}

bool Pad::isRetrigger() const noexcept
{
    // The one-shot retrigger play mode restarts on every press, as the retrigger setting does.
    return retrigger.load() || playModeId == PadAudioProcessor::oneShotRetriggerMode;
}

// Asks the other pads that may not sound together with this one to stop. It does nothing unless
// this is a grid pad with a valid cell and a ready source, so pressing an empty cell stops nobody.
void Pad::applyExclusivity (int index)
{
    auto* session = Session::getInstance();
    if (session == nullptr || kind != gridPad || column < 0 || row < 0 || ! sourceReady.load())
        return;

    // Mode 0 excludes the whole grid, 1 the pad's column, 2 its row, and another value nobody. In
    // mode 1 a pad at column 2, row 5 stops the other pads of column 2. The autopilot forces the
    // column rule.
    const int mode = session->isAutopilotRunning() ? 1 : session->getExclusiveMode();
    const int size = session->getGridSize();

    for (int c = 0; c < size; ++c)
        for (int r = 0; r < size; ++r)
        {
            const bool excluded = mode == 0 || (mode == 1 && c == column) || (mode == 2 && r == row);
            auto* other = session->getPad (c, r);
            // The index is that of the pad taking over, so a quantised stop there aims at the same
            // grid as the start here.
            if (excluded && other != nullptr && other != this)
                other->requestStop (index);
        }
}

// The pad's own index, or the pack's looked up at each call, so a change of the pack's
// quantisation reaches following pads without being copied into them.
int Pad::getQuantizeIndex() const
{
    if (! usePackQuantize)
        return quantizeIndex.load();

    auto* owner = Session::getInstance();
    return clocks::BeatClock::quantizeIndex (owner != nullptr ? owner->getPackQuantizeForPads() : defaultPackQuantize);
}

// noQuantize wins over the other settings. After that, a pad following the pack is quantised
// whatever quantizeEnabled says, and a drumming pad likewise.
bool Pad::needsQuantize (int index) const
{
    if (index == clocks::BeatClock::noQuantize)
        return false;

    if (usePackQuantize)
        return true;

    return quantizeEnabled || kind == drummingPad;
}

// Carries out the request in requestedPlayState, at once or at the grid point. Callers must store
// the request first; what was stored decides between start, stop and nothing.
void Pad::requestPlayState (int index)
{
    auto* processor = playProcessor.load();
    if (processor == nullptr || (mediaPath.isEmpty() && ! sourceReady.load()))
        return;

    // The caller's index is replaced, so a drumming pad uses its fixed eighth-beat grid even when
    // another pad passes a coarser one.
    if (kind == drummingPad)
        index = defaultDrumQuantizeIndex;

    auto* session = Session::getInstance();
    const bool quantised = session != nullptr && ! session->isClockStopped() && processor->canQuantize() && needsQuantize (index);

    // Without a session, with the clock stopped or without quantisation there is no grid point to
    // wait for, so the request acts immediately. It stays in requestedPlayState afterwards, which
    // is why isPlayingOrStarting also looks at quantizePending.
    if (! quantised)
    {
        if (const int requested = requestedPlayState.load(); requested == stopRequest || requested == startRequest)
            setPlaying (requested == startRequest);
        return;
    }

    // A second request while one waits cancels both.
    if (actionScheduled.exchange (true))
    {
        // Must come before the call: cancelPendingAction returns early as long as a request is
        // still stored.
        requestedPlayState.store (noRequest);
        cancelPendingAction();
        return;
    }

    // A stop is written three blocks early so that its fade has ended at the grid point.
    const double lead = requestedPlayState.load() == stopRequest ? 3.0 * processor->getBlockDurationMs() : 0.0;
    // The flag is raised before the action is scheduled, because the play state coming back lowers
    // it; raised afterwards, it could overwrite that and leave the pad shown as waiting.
    setQuantizePending (true);
    // With blocks of 10 ms a stop gets a lead of 30 ms, a start 0.
    processor->scheduleQuantizedAction (index, lead);
}

// Withdraws the scheduled action only when nobody needs it any more. A play request or a recording
// still waiting keeps it alive, and the exchange lets a single caller do the cancelling.
void Pad::cancelPendingAction()
{
    if (requestedPlayState.load() != noRequest || recordAction.load() != -1 || ! actionScheduled.exchange (false))
        return;

    if (auto* processor = playProcessor.load())
        processor->cancelQuantizedAction();

    setQuantizePending (false);
}

// Unlike a press, this never toggles. A waiting request is dropped first, since requestPlayState
// would take the stop for a second request and cancel both. A pad that was only waiting to start
// ends here, with nothing left to stop.
void Pad::requestStop (int index)
{
    if (actionScheduled.load())
    {
        requestedPlayState.store (noRequest);
        cancelPendingAction();
    }

    // A start request can still stand here when it was carried out at once. It covers a start
    // whose playing state has not come back yet.
    if (isPlaying() || requestedPlayState.load() == startRequest)
    {
        requestedPlayState.store (stopRequest);
        requestPlayState (index);
    }
}

// Asks for a definite state rather than toggling, so the autopilot may repeat itself. For a
// playing pad with a stop waiting, play = true just removes that stop.
void Pad::requestFromAutopilot (bool play, int index)
{
    // A pending request the other way round is dropped: the pad then stays as it is, which is what
    // the autopilot now asks for. The same request already waiting is left to fire.
    if (actionScheduled.load())
    {
        const int pending = requestedPlayState.load();
        if (pending == (play ? startRequest : stopRequest))
            return;
        if (pending != noRequest)
        {
            dropPendingRequest();
            return;
        }
    }

    if (isPlaying() == play)
        return;
    if (play)
        applyExclusivity (index);
    requestedPlayState.store (play ? startRequest : stopRequest);
    requestPlayState (index);
}

void Pad::setQuantizePending (bool on)
{
    quantizePending.store (on);

    if (auto* processor = playProcessor.load())
        processor->setWaitingQuantize (on);

    publishState (quantizePendingCommand, control::ControlValue::logic (on));
    updatePadState (false);
}

// Runs when the grid point is reached, or early through firePendingActionNow. The scheduled flag
// is cleared first so that a request made from here on counts as new; the exchanges take each
// request once. A play request goes before a waiting recording.
bool Pad::performQuantizedAction()
{
    actionScheduled.store (false);
    const int requested = requestedPlayState.exchange (noRequest);

    if (requested != noRequest)
        setPlaying (requested == startRequest);
    else if (recordAction.exchange (-1) != -1)
        startRecordingOnTheBeat();

    return true;
}

// Applies a start or stop immediately, without looking at quantisation or exclusivity; callers
// have settled those. The playing flag is not set here but when the processor reports its state.
void Pad::setPlaying (bool play)
{
    auto* processor = playProcessor.load();
    if (processor == nullptr)
        return;

    if (! play)
    {
        // A stop resets both values, so a later start that brings no velocity of its own, such as
        // one from the autopilot, finds 0 here and plays at 1.0.
        velocity.store (0.0);
        processor->setParameterById (PadAudioProcessor::volumeId, 1.0f, false);
    }
    else
    {
        if (std::abs (velocity.load()) <= pad_play::epsilon)
            velocity.store (1.0);
        processor->setParameterById (PadAudioProcessor::volumeId, (float) velocity.load(), false);
    }

    // A pad that already plays is restarted in place: the sequencer and the session are not told
    // again, as for them nothing has changed.
    if (play && isPlaying() && (isRetrigger() || playModeId == PadAudioProcessor::holdLoopMode))
    {
        processor->retrigger();
    }
    else
    {
        if (play)
        {
            processor->seekTo (processor->getParameterById (PadAudioProcessor::startOffsetId));
            processor->restartIfStopping();
        }

        if (sequencer != nullptr && sequencer->hasSequence())
            play ? sequencer->play() : sequencer->stop();

        auto* session = Session::getInstance();
        // With the clock stopped the processor is neither started nor stopped here, yet the
        // session is still told the pad's state below.
        if (session != nullptr && ! session->isClockStopped())
            play ? processor->start (true) : processor->stop (true);

        tellSessionPlayState (play);
    }

    // The mode goes along with every start, retriggers included, so the processor loops according
    // to the mode the pad has at that moment.
    if (play)
        givePlayModeTo (*processor, playModeId.load());
}

void Pad::tellSessionPlayState (bool play)
{
    auto* session = Session::getInstance();
    if (session != nullptr && kind == gridPad && column >= 0 && row >= 0)
        session->getAudioProcessor()->setPadPlayState (column, row, play);
}

void Pad::givePlayModeTo (PadAudioProcessor& processor, int mode)
{
    processor.setPlayMode (mode);
    processor.setLooping (mode == PadAudioProcessor::loopMode || mode == PadAudioProcessor::holdLoopMode);
}

// Lets a pad play those of the drumming grid. Loop and one-shot targets toggle on each hit, a
// retriggering one-shot starts on each hit, and an index without a pad is ignored.
void Pad::playPadEvent (bool on, int padIndex)
{
    auto* session = Session::getInstance();
    auto* grid = session != nullptr ? session->getDrummingGrid() : nullptr;
    auto* target = grid != nullptr ? grid->getPad (padIndex) : nullptr;
    if (target == nullptr)
        return;

    // Only a hold-loop pad follows releases; the others answer hits, without quantisation.
    switch (target->getPlayModeId())
    {
        case PadAudioProcessor::loopMode:
        case PadAudioProcessor::oneShotMode:
            if (on)
                target->setPlaying (! target->isPlaying());
            break;
        case PadAudioProcessor::holdLoopMode: target->setPlaying (on); break;
        case PadAudioProcessor::oneShotRetriggerMode:
            if (on)
                target->setPlaying (true);
            break;
        default: break;
    }
}

bool Pad::isHoldLoopPad (int padIndex) const
{
    auto* session = Session::getInstance();
    auto* grid = session != nullptr ? session->getDrummingGrid() : nullptr;
    auto* target = grid != nullptr ? grid->getPad (padIndex) : nullptr;
    return target != nullptr && target->getPlayModeId() == PadAudioProcessor::holdLoopMode;
}

// Passing noQuantize makes the excluded pads stop at once instead of at their grid point, matching
// the immediate change of this pad.
void Pad::setDirectPlay (bool on)
{
    applyExclusivity (clocks::BeatClock::noQuantize);
    setPlaying (on);

    if (auto* session = Session::getInstance())
        session->startClockForPad();
}

// The request alone is not enough, since an immediate start leaves it standing; only together with
// quantizePending does it mean a start that is still to come.
bool Pad::isPlayingOrStarting()
{
    return isPlaying() || (requestedPlayState.load() == startRequest && quantizePending.load());
}

bool Pad::isPlayPauseOn()
{
    return ! freePlay && isPlayingOrStarting();
}

// Sets a definite state from a control that may send the same value twice.
void Pad::setPlayState (bool on)
{
    // A hold-loop pad already plays while held: its press and release are the state.
    if (playModeId == PadAudioProcessor::holdLoopMode)
    {
        setPlay (on);
        return;
    }

    // Switched back on before the grid point at which it was to stop: it plays on.
    if (on && isPlaying() && requestedPlayState.load() == stopRequest && actionScheduled.load())
    {
        dropPendingRequest();
        updatePadState (true);
        return;
    }

    // A pad already waiting to start counts as on. Passing a second start down would cancel the
    // first one.
    if (on == isPlayingOrStarting())
        return;

    if (on)
    {
        // A tap: press and release together. In hold-loop mode the release would stop the pad
        // again, but that mode has returned above.
        setPlay (true);
        setPlay (false);
        return;
    }

    requestStop (getQuantizeIndex());
    publishState (playCommand, control::ControlValue::logic (isPlaying()));
    updatePadState (true);
}

void Pad::setPlayPause (bool on)
{
    if (isPlayPauseOn())
    {
        if (! on)
            requestStop (getQuantizeIndex());
    }
    else if (on && mayPlay())
    {
        freePlay = false;
        requestedPlayState.store (startRequest);
        requestPlayState (getQuantizeIndex());
    }

    // Published even if nothing was done, so a control whose change was refused falls back to the
    // real state.
    publishState (playPauseCommand, control::ControlValue::logic (isPlayPauseOn()));
    notifyPlayState();
}

void Pad::setState (bool on)
{
    // With a modifier held the press goes to the line of the pad's row, which presses its pads in
    // turn: the flag keeps those presses from going back to the line.
    static bool handingToLine = false;
    auto* session = Session::getInstance();
    auto* line = session != nullptr && kind == gridPad ? session->getPadLine (row) : nullptr;

    if (line != nullptr && ! handingToLine && session->isModifierHeld())
    {
        // The guard puts the flag back on leaving the scope, so the next press can go to the line
        // again.
        const juce::ScopedValueSetter<bool> guard (handingToLine, true);
        line->setLineState (on);
        return;
    }

    setPlay (on);
    stateIndicator.store (isPlaying());
    publishState (stateCommand, control::ControlValue::logic (getState()));
    updatePadState (false);
}

void Pad::dropPendingRequest()
{
    if (! actionScheduled.load())
        return;

    requestedPlayState.store (noRequest);
    cancelPendingAction();
}

// Takes a snapshot of the pad's play for its move to another cell and withdraws the waiting
// request, which the new cell makes again in requestAgain.
Pad::PlayToMove Pad::takePlayToMove()
{
    PlayToMove moved;
    moved.playing = isPlaying();
    auto* processor = playProcessor.load();

    if (moved.playing && processor != nullptr)
        moved.position = processor->getParameterById (PadAudioProcessor::progressId);
    if (auto* session = Session::getInstance(); session != nullptr && session->getBeatClock() != nullptr)
        moved.clockBeats = session->getBeatClock()->getBeatsElapsed();

    if (actionScheduled.load())
    {
        // Read before the request is dropped. The processor's index is preferred because the
        // request may have come with another pad's quantisation, as it does through
        // applyExclusivity.
        const int waitingFor = processor != nullptr ? processor->getPendingQuantizeIndex() : clocks::BeatClock::noQuantize;
        moved.request = requestedPlayState.load();
        moved.quantizeIndex = waitingFor != clocks::BeatClock::noQuantize ? waitingFor : getQuantizeIndex();
        dropPendingRequest();
    }

    return moved;
}

// incoming is the play arriving with the new clip, left the play this cell had before. left
// matters only when the incoming clip is silent: then the old play is stopped.
void Pad::takeMovedPlay (const PlayToMove& incoming, const PlayToMove& left)
{
    // The clip starts as it is handed over (a start before would be lost to the hand-over), from
    // where it was; one that was not loaded again, being the clip the pad had, starts here.
    if (incoming.playing)
    {
        applyExclusivity (getQuantizeIndex());
        const bool startsAsHandedOver = isLoading() || ! reloadWhilePlaying;

        if (startsAsHandedOver)
        {
            tellSessionPlayState (true);
        }
        else
        {
            reloadWhilePlaying = false;
            setPlaying (true);
        }

        // While the clip loads there is nothing to seek in yet, so its play is kept for when it
        // arrives. The request is made again last, after the play state it refers to.
        if (isLoading())
            movedClipArriving = incoming;
        else
            continueMovedClip (incoming);
    }
    else if (left.playing)
    {
        setPlaying (false);
    }

    requestAgain (incoming);
}

void Pad::continueMovedClip (const PlayToMove& moved)
{
    auto* processor = playProcessor.load();
    auto* session = Session::getInstance();
    auto* clock = session != nullptr ? session->getBeatClock() : nullptr;
    // The processor may take the clip only at its next block: the length is the media's.
    const double clipMs = durationMs;

    // Written as negated comparisons so that NaN is refused along with zero and negative values;
    // both numbers are divisors below.
    if (processor == nullptr || clock == nullptr || ! (clipMs > 0.0) || ! (clock->getBpm() > 0.0))
        return;

    // The time the clip took to reach its new cell, on the clock; a loop wraps round, a clip played
    // once has ended.
    const double elapsedMs = juce::jmax (0.0, clock->getBeatsElapsed() - moved.clockBeats) * 60000.0 / clock->getBpm();
    // A clip of 8000 ms at 0.75 that took 6 beats at 120 bpm has moved on by 3000 ms, or 0.375, to
    // 1.125. A loop continues at 0.125, a one-shot at its end, 1.0.
    const double position = juce::jmax (0.0, moved.position + elapsedMs / clipMs);
    const int mode = playModeId.load();
    const bool loops = mode == PadAudioProcessor::loopMode || mode == PadAudioProcessor::holdLoopMode;

    if (std::isfinite (position))
        processor->seekTo (loops ? std::fmod (position, 1.0) : juce::jmin (1.0, position));
}

void Pad::requestAgain (const PlayToMove& moved)
{
    if (moved.request == noRequest)
        return;

    requestedPlayState.store (moved.request);
    requestPlayState (moved.quantizeIndex);
}

// The waiting request goes first, otherwise a start could still fire at the grid point after the
// pad was silenced.
void Pad::stopPlayingNow()
{
    if (actionScheduled.load())
    {
        requestedPlayState.store (noRequest);
        cancelPendingAction();
    }

    if (auto* processor = playProcessor.load())
        processor->stopNow();
}

void Pad::firePendingActionNow()
{
    if (! actionScheduled.load())
        return;

    // The processor's copy is withdrawn before the action runs here; otherwise it would come a
    // second time at the grid point.
    if (auto* processor = playProcessor.load())
        processor->cancelQuantizedAction();

    performQuantizedAction();
}

// One step of the indicator. A waiting start follows the blink phase, an idle pad or one waiting
// to stop goes dark in either phase, and force overrides both. The state is published only if the
// step changed it.
void Pad::blink (bool on, bool force)
{
    const bool before = getState();
    const int requested = requestedPlayState.load();

    if (quantizePending.load() && requested == startRequest)
        stateIndicator.store (on);
    else if ((! isPlaying() || (quantizePending.load() && requested == stopRequest)) && getState())
        stateIndicator.store (false);

    if (force)
        stateIndicator.store (on);

    if (getState() != before)
        publishState (stateCommand, control::ControlValue::logic (getState()));

    updatePadState (false);
}

//==============================================================================
void Pad::setVolume (double x)
{
    // Unchanged values end here, so a control echoing the volume back causes no further round of
    // publishing.
    if (! std::isfinite (x) || ! differs (x, volume.load()))
        return;

    volume.store (x);

    if (auto* processor = playProcessor.load())
        processor->setParameterById (PadAudioProcessor::volumeId, (float) x, false);

    publishState (volumeCommand, control::ControlValue::normal (x));
}

// Compares before storing and returns whether anything changed; setQuantizeValue relies on that to
// decide whether to publish.
bool Pad::setQuantizeIndex (double beats)
{
    const int index = clocks::BeatClock::quantizeIndex (beats);
    const bool enabled = index != clocks::BeatClock::noQuantize;
    const bool changed = index != quantizeIndex || enabled != quantizeEnabled;
    quantizeIndex = index;
    quantizeEnabled = enabled;

    if (changed)
        if (auto* processor = playProcessor.load())
            processor->setUserQuantizeIndex (quantizeIndex);

    return changed;
}

void Pad::setQuantizeValue (double x)
{
    if (! std::isfinite (x))
        return;

    // Below zero the pad follows the pack, zero means no quantisation, and above zero is a length
    // in beats. A drumming pad gets 0 whatever is sent, and so never follows the pack.
    double beats = kind == drummingPad ? 0.0 : x;
    const bool followedPack = usePackQuantize;
    usePackQuantize = beats < 0.0;
    if (usePackQuantize)
        beats = defaultPackQuantize;

    // Switching between the pack's value and an equal value of the pad's own still shows the new text.
    if (! setQuantizeIndex (beats) && followedPack == usePackQuantize)
        return;

    publishState (quantizeValueCommand, control::ControlValue::real (x));
    publishString (quantizeValueStringCommand, usePackQuantize ? juce::String ("GLOBAL")
                                               : std::abs (x) > pad_play::epsilon ? quantizeText (x) : juce::String ("-"));
}

// Uses the scale that setQuantizeValue takes: -1 for following the pack, also given for an empty
// pad, 0 for none, otherwise beats.
double Pad::getQuantizeValue()
{
    if (usePackQuantize || computePadState() == empty)
        return -1.0;

    return quantizeEnabled && juce::isPositiveAndBelow (quantizeIndex.load(), 9) ? clocks::BeatClock::getQuantizeLength (quantizeIndex.load()) : 0.0;
}

// Only notes the target; the processor is moved in timerCallback. Each call restarts the delay, so
// dragging a slider ends in one seek to the last position. Values are clamped: 1.4 becomes 1.0.
void Pad::seek (double fraction)
{
    if (! std::isfinite (fraction))
        return;

    seekTarget = juce::jlimit (0.0, 1.0, fraction);
    startTimer (seekTimer, seekDelayMs);
}

double Pad::getMediaProgress()
{
    // Until the delayed seek is done the target is shown, so the display does not jump back to the
    // old position.
    return isTimerRunning (seekTimer) ? seekTarget : progress;
}

double Pad::getBeatProgress()
{
    return isTimerRunning (seekTimer) ? seekTarget : beatProgress;
}

// Hours appear only when needed: 3725 gives 1:02:05, 65 gives 1:05, and a negative number 0:00.
juce::String Pad::timeText (int seconds)
{
    seconds = juce::jmax (0, seconds);
    const int h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    const auto twoDigits = [] (int n) { return juce::String (n).paddedLeft ('0', 2); };
    return h > 0 ? juce::String (h) + ":" + twoDigits (m) + ":" + twoDigits (s) : juce::String (m) + ":" + twoDigits (s);
}

//==============================================================================
void Pad::audioProcessorParameterChanged (ombra::OmbraAudioProcessor* processor, int index, float value)
{
    auto* padProcessor = playProcessor.load();
    if (padProcessor == nullptr || processor != padProcessor)
        return;

    // The repeat set from outside the pad (a host's automation) is shown once the message thread runs.
    if (padProcessor->idOfParameterIndex (index) == PadAudioProcessor::repeatFreqId)
    {
        repeatChanged.store (true);
        signalMessageThread();
        return;
    }

    if (padProcessor->idOfParameterIndex (index) != PadAudioProcessor::playbackStateId)
        return;

    // The state arrives as eighths: 0.25 gives state 2. Eighths are exact in a float, so the cast
    // does not lose a step. Codes above stoppedState and the muted state leave the pad's play
    // state as it is.
    const int state = (int) (value * 8.0f);
    if (state > PadAudioProcessor::stoppedState || state == PadAudioProcessor::mutedState)
        return;

    // Stopping already counts as stopped, so the pad shows the stop when its fade begins.
    const bool stopped = state == PadAudioProcessor::stoppingState || state == PadAudioProcessor::stoppedState;
    // A recording is not shown as a stop.
    if (stopped && padProcessor->isRecordingOn())
        return;

    // Only atomics here: publishing, listeners and timers wait for the message thread, which the
    // relay tells without a lock or a system call.
    playing.store (! stopped);
    stateIndicator.store (! stopped);
    // Any state that gets this far, start or stop, ends the wait for the grid point.
    quantizePending.store (false);
    padProcessor->setWaitingQuantize (false);
    signalMessageThread();
}

void Pad::handleRelayedState()
{
    // Each exchange consumes its flag, so several signals arriving before this runs are handled
    // once. The play state needs no flag, as publishPlayFeedback reads the current one.
    if (recordStartedAtGridPoint.exchange (false))
        recordingStartedOnTheBeat();

    if (repeatChanged.exchange (false))
        takeRepeatFromProcessor();

    publishPlayFeedback();
}

void Pad::publishPlayFeedback()
{
    const bool isNowPlaying = isPlaying();
    publishState (playCommand, control::ControlValue::logic (isNowPlaying));
    publishState (stateCommand, control::ControlValue::logic (getState()));
    publishState (quantizePendingCommand, control::ControlValue::logic (quantizePending.load()));
    updatePadState (false);

    // Relays also come for repeats and recordings, so listeners and the progress timer are touched
    // only when playing has really changed since the last notice.
    if (isNowPlaying == notifiedPlaying)
        return;

    notifiedPlaying = isNowPlaying;
    notifyPlayState();

    if (isNowPlaying)
    {
        startTimer (progressTimer, progressPeriodMs);
        return;
    }

    stopTimer (progressTimer);
    // One more round after the timer stops, so the displays end on the processor's final position.
    publishProgress();
}

void Pad::timerCallback (int timerId)
{
    if (timerId == progressTimer)
    {
        publishProgress();
        return;
    }

    if (timerId == envelopeTimer)
    {
        applyEnvelope();
        return;
    }

    // The remaining timer is the delayed seek. It would go on repeating, so it is stopped before
    // its single seek; from then on getMediaProgress reports real progress again.
    stopTimer (seekTimer);
    if (auto* processor = playProcessor.load())
        processor->seekTo (seekTarget);
}

void Pad::publishProgress()
{
    auto* processor = playProcessor.load();
    if (processor == nullptr)
        return;

    processor->publishProgress();
    // While the pad records, the take's progress is shown instead of the beat's.
    const double take = getTakeProgress();
    publishRecordProgress (take);
    updateRecordCountdown();
    // A negative take means that nothing is being recorded; from 0 upwards the beat display is
    // held at 0.
    const double beats = take >= 0.0 ? 0.0 : processor->getBeatProgress();
    const double clip = processor->getProgress();

    if (differs (clip, progress))
    {
        progress = clip;
        publishState (mediaProgressCommand, control::ControlValue::normal (getMediaProgress()));
        callListeners ([this] (Listener& l) { l.progressChanged (this, getMediaProgress()); });
    }

    if (differs (beats, beatProgress))
    {
        beatProgress = beats;
        publishState (beatProgressCommand, control::ControlValue::normal (getBeatProgress()));
    }

    // Whole seconds, so the text is sent only when it changes: 10000 ms at 0.25 is 2.5 s and shows
    // 0:02.
    const int seconds = (int) (processor->getLengthMs() * progress / 1000.0);
    if (seconds != playPositionSeconds)
    {
        playPositionSeconds = seconds;
        publishString (playPositionCommand, timeText (seconds));
    }
}

} // namespace marlowfen_engine
