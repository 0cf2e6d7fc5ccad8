/*
 * Plays a pad pattern in step with a progress value and records pad hits against a clock. Other
 * threads leave requests in atomics; process() turns them into state changes, sends the events
 * that are due or stamps the recorded ones, and signals when a playback or recording has ended.
 * handleRelayedState() then tells the owner and writes the recording. Playback uses a quantised
 * copy of the loaded sequence, so the original times remain for the next change of grid. The spin
 * lock covers exchanging the sequences, and everything the block needs is allocated beforehand.
 */
#include "engine/session/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace marlowfen_engine
{

namespace
{

using Events = std::vector<PadSequenceEvent>;

/** Orders by pad, then time, then hits before releases; the index keeps equal events in list order
    (std::sort needs no buffer, so the audio thread can call this). */
void sortByPad (const Events& events, std::vector<int>& order) noexcept
{
    std::iota (order.begin(), order.end(), 0);
    std::sort (order.begin(), order.end(), [&events] (int a, int b)
    {
        const auto& x = events[(std::size_t) a];
        const auto& y = events[(std::size_t) b];
        if (x.padIndex != y.padIndex) return x.padIndex < y.padIndex;
        if (x.timeTicks != y.timeTicks) return x.timeTicks < y.timeTicks;
        if (x.isOff != y.isOff) return x.isOff < y.isOff;
        return a < b;
    });
}

// Times are compared by their whole part: 10.2 and 10.9 share a tick, 10.9 and 11.0 do not.
bool sameWholeTick (const PadSequenceEvent& a, const PadSequenceEvent& b) noexcept
{
    return std::floor (a.timeTicks) == std::floor (b.timeTicks);
}

/** Drops repeated events of a pad at the same whole tick and releases that close no hit, then marks
    the events that share their pad and whole tick with another as a group. */
void markEvents (Events& events, std::vector<int>& order) noexcept
{
    sortByPad (events, order);
    // The last event of this pad that was not a repeat. A release dropped for closing no hit still
    // counts here, so a second release on its tick goes as a repeat.
    const PadSequenceEvent* before = nullptr;
    int pad = -1;
    bool open = false;

    for (const int i : order)
    {
        auto& event = events[(std::size_t) i];
        event.grouped = false;
        if (! event.active)
            continue;

        if (before == nullptr || event.padIndex != pad)
        {
            pad = event.padIndex;
            open = false;
        }
        else if (before->isOff == event.isOff && sameWholeTick (*before, event))
        {
            event.active = false;
            continue;
        }

        before = &event;
        if (event.isOff == 0)
            open = true;
        else if (! std::exchange (open, false))
            event.active = false;
    }

    PadSequenceEvent* groupStart = nullptr;
    for (const int i : order)
    {
        auto& event = events[(std::size_t) i];
        if (! event.active)
            continue;

        // A hit at 96.0 and a release at 96.4 on one pad are both marked; advanceTo() leaves such
        // events out on hold-loop pads.
        if (groupStart != nullptr && groupStart->padIndex == event.padIndex && sameWholeTick (*groupStart, event))
            groupStart->grouped = event.grouped = true;
        else
            groupStart = &event;
    }
}

// For the loading side: std::stable_sort may allocate a buffer, which the sorts used by the block
// avoid.
void sortByTime (Events& events)
{
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b)
    {
        return a.timeTicks != b.timeTicks ? a.timeTicks < b.timeTicks : a.isOff < b.isOff;
    });
}

} // namespace

Sequencer::Sequencer (SequenceOwner& o) : owner (o) {}

Sequencer::~Sequencer() = default;

// A file that cannot be read leaves the sequencer empty instead of keeping the previous pattern.
bool Sequencer::load (const juce::File& midiFile)
{
    stop();
    auto read = PadSequenceFile::load (midiFile);

    if (! read.has_value())
    {
        installSequence (nullptr);
        return false;
    }

    setSequence (std::move (*read));
    return true;
}

void Sequencer::setSequence (PadSequence newSequence)
{
    // Times that are no number would break every ordering below: such events are dropped.
    auto& events = newSequence.events;
    events.erase (std::remove_if (events.begin(), events.end(), [] (const auto& e) { return ! std::isfinite (e.timeTicks); }),
                  events.end());

    for (auto& event : events)
        event.active = true;

    // Sorting comes first, so that the list order used to break ties later has hits before
    // releases at equal times.
    sortByTime (events);
    std::vector<int> order (events.size());
    markEvents (events, order);
    installSequence (std::make_unique<PadSequence> (std::move (newSequence)));
}

void Sequencer::clearSequence()
{
    stop();
    installSequence (nullptr);
}

// Null empties the sequencer. The copy and both index lists are made at full size before the lock
// is taken, so the block is shut out just for the swaps and later sorts in place.
void Sequencer::installSequence (std::unique_ptr<PadSequence> loaded)
{
    const auto count = loaded != nullptr ? loaded->events.size() : 0;
    auto copy = loaded != nullptr ? std::make_unique<PadSequence> (*loaded) : nullptr;
    std::vector<int> newPlayOrder (count), newPadOrder (count);
    std::iota (newPlayOrder.begin(), newPlayOrder.end(), 0);

    {
        const juce::SpinLock::ScopedLockType sl (sequenceLock);
        std::swap (sequence, loaded);
        std::swap (playSequence, copy);
        std::swap (playOrder, newPlayOrder);
        std::swap (padOrder, newPadOrder);
        currentEvent = 0;
        playPositionTicks = 0.0;
        // No stored quantisation is negative, so -1 makes the next quantisePlayCopy() rebuild the
        // copy.
        appliedQuantizeBeats = -1.0;
    }
    // The replaced sequences are freed here, outside the lock.
}

// Does nothing while playback is already requested. The restart flag is set first: a block that
// sees the play request then also sees that the pattern must begin anew.
void Sequencer::play() noexcept
{
    if (playRequested.load())
        return;

    restartRequested.store (true);
    playRequested.store (true);
}

void Sequencer::stop() noexcept
{
    // The held pads are released by the next block, on the thread that hit them.
    playRequested.store (false);
}

void Sequencer::setPlaybackQuantize (double beats) noexcept
{
    // Zero means unquantised; negative, infinite and NaN values all become zero.
    playbackQuantizeBeats.store (std::isfinite (beats) && beats > 0.0 ? beats : 0.0);
}

bool Sequencer::startRecording (const juce::String& path, double beats, bool waitForQuantize)
{
    // A recording that ended but is not yet written is written first: its sequence is about to go.
    if (recordingEnded.load())
        handleRelayedState();

    // The state is checked as well as the flag, because until the block has left the recording
    // state it may still use recordSequence.
    if (recording.load() || state.load() == recordingState || ! std::isfinite (beats) || beats <= 0.0)
        return false;

    // Room for every event is reserved here, so that stamping in the block does not allocate.
    auto fresh = std::make_unique<PadSequence> (beats);
    fresh->events.reserve (maxRecordedEvents);
    recordSequence = std::move (fresh);
    waitingFifo.reset();
    recordLengthTicks.store (beats * ticksPerBeat);
    recordPositionTicks.store (0.0);
    recordPath = path;
    recordStarted = ! waitForQuantize;
    endRecordingRequested.store (false);
    waitingForQuantize.store (waitForQuantize);
    // Set last: the block enters the recording state on this flag, and all the values above must
    // be ready by then.
    recording.store (true);
    return true;
}

void Sequencer::endRecording() noexcept
{
    if (recording.load())
        endRecordingRequested.store (true);
}

// Ends the recording in the usual way, with a mark that makes finishRecording() throw the result
// away. The mark is set before the end request so that it is in place when the recording ends.
void Sequencer::cancelRecording() noexcept
{
    if (! recording.load())
        return;
    recordingCancelled.store (true);
    endRecordingRequested.store (true);
}

double Sequencer::getRecordProgress() const noexcept
{
    const double length = recordLengthTicks.load();
    return recording.load() && length > 0.0 ? recordPositionTicks.load() / length : 0.0;
}

void Sequencer::recordEvent (int padIndex, bool on)
{
    if (! recording.load())
        return;

    // The hit carries no time; the block that takes it out stamps its own position. The entry is
    // filled before the scope closes and hands it to the reader. When the queue is full the block
    // size is 0 and the hit is dropped.
    const auto scope = waitingFifo.write (1);
    if (scope.blockSize1 > 0)
        waiting[(std::size_t) scope.startIndex1] = { padIndex, on };
}

//==============================================================================
void Sequencer::process (double progress, double clockBeats) noexcept
{
    if (! std::isfinite (progress) || ! std::isfinite (clockBeats))
        return;

    // The block does not wait: while a sequence is being exchanged it does nothing, and the next
    // one catches up from its own progress.
    const juce::SpinLock::ScopedTryLockType tl (sequenceLock);
    if (! tl.isLocked())
        return;

    // States change here and nowhere else. Playback and recording both start from idle, so one
    // cannot begin in the middle of the other.
    const auto current = state.load();
    if (playRequested.load())
    {
        if (current == idleState && playSequence != nullptr)
        {
            preparePlayback();
            enterState (playingState);
        }
    }
    else if (current == playingState)
    {
        releaseHeldPads();
        enterState (idleState);
    }
    else if (recording.load() && current == idleState)
    {
        recordStartBeat = clockBeats;
        recordPositionTicks.store (0.0);
        enterState (recordingState);
    }
    else if (! recording.load() && current == recordingState)
    {
        endRecordingRequested.store (false);
        enterState (idleState);
    }

    if (state.load() == playingState && playSequence != nullptr)
    {
        // Stopped and played again before a block came: the held pads go before the pattern restarts.
        if (restartRequested.exchange (false))
        {
            releaseHeldPads();
            preparePlayback();
        }

        advanceTo (juce::jlimit (0.0, 1.0, progress) * playSequence->lengthTicks);
    }
    else if (state.load() == recordingState && recordSequence != nullptr)
    {
        processRecording (clockBeats);
    }
}

// The ended flag is set before the signal, so the message thread finds it when it arrives. Leaving
// idle signals nothing.
void Sequencer::enterState (State next) noexcept
{
    const auto previous = state.exchange (next);
    if (previous == playingState)
        playbackEnded.store (true);
    else if (previous == recordingState)
        recordingEnded.store (true);

    if (previous != idleState)
        signalMessageThread();
}

// The copy is rebuilt before the position is reset, since the rebuild sets the current event from
// the old position.
void Sequencer::preparePlayback() noexcept
{
    restartRequested.store (false);
    appliedQuantizeBeats = -1.0;
    quantisePlayCopy (playbackQuantizeBeats.load());
    currentEvent = 0;
    playPositionTicks = 0.0;
}

// Sends every event up to the given tick that has not been sent yet. The quantisation is read on
// each call, so a change takes effect during playback.
void Sequencer::advanceTo (double ticks) noexcept
{
    quantisePlayCopy (playbackQuantizeBeats.load());

    // Progress running backwards means a new round: after position 1900, a position of 20 starts
    // again at the first event.
    if (ticks < playPositionTicks)
    {
        // The pad came round to its start: every hit still held is let go before the pattern restarts.
        releaseHeldPads();
        currentEvent = 0;
    }

    playPositionTicks = ticks;
    const auto& events = playSequence->events;

    // The play request is read again for each event, so a stop that comes during the loop holds
    // back the rest.
    while (playRequested.load() && currentEvent < playOrder.size())
    {
        const auto& event = events[(std::size_t) playOrder[currentEvent]];
        if (event.timeTicks > ticks)
            break;

        ++currentEvent;
        if (event.active && ! (event.grouped && owner.isHoldLoopPad (event.padIndex)))
            sendEvent (event);
    }
}

// Sends a release for each pad whose last sent event was a hit, so no pad keeps sounding after a
// stop or a new round.
void Sequencer::releaseHeldPads() noexcept
{
    for (std::size_t pad = 0; pad < heldPads.size(); ++pad)
        if (heldPads.test (pad))
            owner.playPadEvent (false, (int) pad);

    heldPads.reset();
}

void Sequencer::sendEvent (const PadSequenceEvent& event) noexcept
{
    // A sequence handed in by other software may name pads no grid has.
    if (event.padIndex < 0 || event.padIndex >= (int) heldPads.size())
        return;

    const bool on = event.isOff == 0;
    owner.playPadEvent (on, event.padIndex);
    // Remembered so that releaseHeldPads() knows which pads still need a release.
    heldPads.set ((std::size_t) event.padIndex, on);
}

// Moves each hit to the nearest grid line and its release by the same distance, which keeps the
// length. With a grid of 24 ticks, a hit at 30 goes to 24, and its release at 50 goes to 44. A
// grid of 0 moves nothing. Returns at once when this quantisation is already applied.
void Sequencer::quantisePlayCopy (double beats) noexcept
{
    if (sequence == nullptr || playSequence == nullptr || beats == appliedQuantizeBeats
        || playSequence->events.size() != sequence->events.size())
        return;

    appliedQuantizeBeats = beats;
    auto& events = playSequence->events;
    // Starts from the original times, so that shifts do not add up over several changes. Both
    // lists have the same size, so nothing is allocated.
    std::copy (sequence->events.begin(), sequence->events.end(), events.begin());

    for (auto& event : events)
        event.active = true;

    // Pad by pad in time order, each hit is followed by the release that belongs to it. The order
    // is fixed before times change and is sorted anew in markEvents().
    sortByPad (events, padOrder);
    const double grid = beats * ticksPerBeat;
    int pad = -1;
    bool placed = false;
    double shift = 0.0;

    for (const int i : padOrder)
    {
        auto& event = events[(std::size_t) i];
        if (event.padIndex != pad)
        {
            pad = event.padIndex;
            placed = false;
        }

        // A further hit before the release is dropped, because one release can take over one
        // shift.
        if (event.isOff == 0 && placed)
        {
            event.active = false;
        }
        else if (event.isOff == 0)
        {
            const double moved = grid > 0.0 ? std::round (event.timeTicks / grid) * grid : event.timeTicks;
            shift = moved - event.timeTicks;
            event.timeTicks = moved;
            placed = true;
        }
        else if (std::exchange (placed, false))
        {
            event.timeTicks += shift;
        }
        else
        {
            event.active = false;
        }
    }

    // Moved events may now fall on the same tick, so repeats and groups are worked out again
    // before the play order.
    markEvents (events, padOrder);
    sortPlayOrder();

    // The events already passed stay passed when the quantisation changes during playback.
    currentEvent = 0;
    // At position 0 nothing counts as passed, so an event at tick 0 is still sent at the start.
    while (currentEvent < playOrder.size() && events[(std::size_t) playOrder[currentEvent]].timeTicks <= playPositionTicks
           && playPositionTicks > 0.0)
        ++currentEvent;
}

// Sorts indices, not events: the copy must keep the order of the original, from which it is
// refilled by position. Equal times keep list order.
void Sequencer::sortPlayOrder() noexcept
{
    const auto& events = playSequence->events;
    std::iota (playOrder.begin(), playOrder.end(), 0);
    std::sort (playOrder.begin(), playOrder.end(), [&events] (int a, int b)
    {
        const auto& x = events[(std::size_t) a];
        const auto& y = events[(std::size_t) b];
        if (x.timeTicks != y.timeTicks) return x.timeTicks < y.timeTicks;
        return a < b;
    });
}

void Sequencer::processRecording (double clockBeats) noexcept
{
    // While waiting, every block moves the start beat along and the position stays at 0. The first
    // block after the wait becomes the start, and later ones measure from it.
    if (waitingForQuantize.load())
    {
        recordStartBeat = clockBeats;
        recordStarted = false;
        setRecordPosition (0.0);
    }
    else if (! recordStarted)
    {
        recordStarted = true;
        recordStartBeat = clockBeats;
        setRecordPosition (0.0);
    }
    else
    {
        setRecordPosition ((clockBeats - recordStartBeat) * ticksPerBeat);
    }
}

// An end request makes the present position the length, and hits waiting in this block are still
// stamped. If the request comes at tick 500, the length becomes 500 and the first block beyond 500
// clears the recording flag; a block after that leaves the state.
void Sequencer::setRecordPosition (double ticks) noexcept
{
    recordPositionTicks.store (ticks);
    if (endRecordingRequested.exchange (false))
        recordLengthTicks.store (ticks);

    if (ticks > recordLengthTicks.load())
        recording.store (false);
    else
        stampWaitingEvents (ticks);
}

void Sequencer::stampWaitingEvents (double ticks) noexcept
{
    auto& events = recordSequence->events;
    const auto scope = waitingFifo.read (waitingFifo.getNumReady());

    // The queue may wrap round its end, so the entries come in up to two stretches. Once the
    // reserved room is used up, further hits are taken from the queue and dropped, since growing
    // the list would allocate in the block.
    auto take = [&] (int start, int count)
    {
        for (int i = start; i < start + count; ++i)
        {
            if (events.size() >= events.capacity())
                return;

            PadSequenceEvent event;
            event.isOff = waiting[(std::size_t) i].on ? 0 : 1;
            event.padIndex = waiting[(std::size_t) i].padIndex;
            event.timeTicks = ticks;
            events.push_back (event);
        }
    };

    take (scope.startIndex1, scope.blockSize1);
    take (scope.startIndex2, scope.blockSize2);
}

//==============================================================================
void Sequencer::finishRecording()
{
    // The sequence is moved out first, so a cancelled recording is freed here as well.
    auto finished = std::move (recordSequence);
    if (recordingCancelled.exchange (false) || finished == nullptr)
        return;

    finished->lengthTicks = recordLengthTicks.load();

    // Hits still held at the end are released there, once for every hit.
    std::map<int, int> open;
    // A release closes all open hits of its pad. Two hits on pad 3 with no release after them
    // count 2 and get two releases at the end.
    for (const auto& event : finished->events)
    {
        if (event.isOff == 0)
            ++open[event.padIndex];
        else
            open.erase (event.padIndex);
    }

    for (const auto& [pad, count] : open)
        for (int i = 0; i < count; ++i)
        {
            PadSequenceEvent release;
            release.isOff = 1;
            release.padIndex = pad;
            release.timeTicks = finished->lengthTicks;
            finished->events.push_back (release);
        }

    // A path that is not absolute is reported as a failure, like a file that cannot be saved.
    if (juce::File::isAbsolutePath (recordPath) && PadSequenceFile::save (juce::File (recordPath), *finished))
        owner.sequenceRecorded (recordPath);
    else
        owner.sequenceRecordingFailed();
}

// One call may find both flags set. Each is cleared as it is read, so an end is handled once, even
// when startRecording() calls this before the signal arrives.
void Sequencer::handleRelayedState()
{
    if (playbackEnded.exchange (false))
        owner.sequencePlaybackEnded();

    if (recordingEnded.exchange (false))
        finishRecording();
}

} // namespace marlowfen_engine
