#include "ombra/sources/BidirectionalBufferingAudioSource.h"

#include "ombra/sources/SharedBidirectionalBufferingAudioSourceThread.h"

#include <thread>

namespace ombra
{

BidirectionalBufferingAudioSource::BidirectionalBufferingAudioSource (juce::PositionableAudioSource* s, bool owns,
                                                                      int channels, int minimumSize)
    : source (s), ownsSource (owns), minimumRingSize (minimumSize), numChannels (channels),
      thread (SharedBidirectionalBufferingAudioSourceThread::getInstance())
{
    ++liveInstances;
    window.ring.setSize (2, 0);
}

BidirectionalBufferingAudioSource::~BidirectionalBufferingAudioSource()
{
    thread->removeSource (this);

    if (ownsSource)
        delete source;

    --liveInstances;
}

void BidirectionalBufferingAudioSource::prepareToPlay (int blockSize, double rate)
{
    thread->removeSource (this);
    source->prepareToPlay (blockSize, rate);
    window.ring.setSize (numChannels, std::max (2 * blockSize, minimumRingSize));

    for (auto& ready : readyStarts)
        ready.ring.setSize (numChannels, readyLength);

    clearWindows();
    thread->addSource (this);
}

void BidirectionalBufferingAudioSource::releaseResources()
{
    thread->removeSource (this);
    window.ring.setSize (2, 0);

    for (auto& ready : readyStarts)
        ready.ring.setSize (2, 0);

    clearWindows();
    source->releaseResources();
}

void BidirectionalBufferingAudioSource::clearWindows()
{
    // The filler is stopped for this source and no block renders: nothing reads the slots.
    window.filled = {};
    window.slots[0] = window.slots[1] = {};

    lastBlockStart = lastBlockEnd = 0;
    soundedSinceGap = joinFadeLength;

    // What a ready start wants stays: it is filled again once the source is registered again.
    for (auto& ready : readyStarts)
    {
        ready.filled = {};
        ready.slots[0] = ready.slots[1] = {};
    }

    const std::lock_guard<std::mutex> hold (rangeLock);
    shownWindow = {};
}

void BidirectionalBufferingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    // The filler looks at the position on its own rounds: the audio thread wakes nobody.
    position = newPosition;
}

juce::int64 BidirectionalBufferingAudioSource::getNextReadPosition() const
{
    const juce::int64 p = position;
    const auto length = source->getTotalLength();
    return source->isLooping() && p > 0 && length > 0 ? p % length : p;
}

void BidirectionalBufferingAudioSource::keepReady (int index, juce::int64 newPosition) noexcept
{
    if (juce::isPositiveAndBelow (index, numReadyStarts))
        readyStarts[(size_t) index].wanted = std::max<juce::int64> (-1, newPosition);
}

bool BidirectionalBufferingAudioSource::holds (juce::int64 start, int count) const noexcept
{
    // A read of the slots as the audio thread's: the filler waits for it before it reuses one.
    readTurns.fetch_add (1);
    // The window and the ready starts may each hold a part: the range is walked across them.
    const auto end = start + std::max (0, count);
    auto reached = start;

    const auto extend = [&reached] (const Held& held)
    {
        const auto w = held.readable();
        if (w.start <= reached && reached < w.end)
            reached = w.end;
    };

    for (int round = 0; round <= numReadyStarts && reached < end; ++round)
    {
        extend (window);
        for (const auto& ready : readyStarts)
            extend (ready);
    }

    readTurns.fetch_add (1);
    return reached >= end;
}

juce::Range<juce::int64> BidirectionalBufferingAudioSource::getBufferedRange() const
{
    const std::lock_guard<std::mutex> hold (rangeLock);
    return { shownWindow.start, shownWindow.end };
}

BidirectionalBufferingAudioSource::Span BidirectionalBufferingAudioSource::copyHeld (const Held& held, juce::int64 p,
                                                                                   const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto w = held.readable();
    const auto from = juce::jlimit (w.start, w.end, p);
    const auto to = juce::jlimit (w.start, w.end, p + info.numSamples);

    if (to <= from)
        return {};

    held.ring.read (from, (int) (to - from), *info.buffer, info.startSample + (int) (from - p));
    return { (int) (from - p), (int) (to - p) };
}

void BidirectionalBufferingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    readTurns.fetch_add (1);
    const juce::int64 p = position;
    const int n = info.numSamples;
    info.clearActiveBufferRegion();
    Sounding sounding;

    // Where they overlap, the rings hold the same samples of the file.
    for (const auto& ready : readyStarts)
        sounding.add (copyHeld (ready, p, info));

    sounding.add (copyHeld (window, p, info));

    // Samples missing play as silence in their place: the position keeps time with the blocks.
    position = p + n;
    readTurns.fetch_add (1);

    const auto length = source->getTotalLength();
    sounding.add ({ 0, (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, -p) });
    sounding.add ({ (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, length - p), n });
    fadeAroundGaps (info, p, sounding);
}

void BidirectionalBufferingAudioSource::Sounding::add (Span span) noexcept
{
    if (span.end <= span.start)
        return;

    // Merged with every span it touches, then put in its place: the list stays sorted and apart.
    int kept = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto other = spans[(size_t) i];

        if (other.end < span.start || span.end < other.start)
            spans[(size_t) kept++] = other;
        else
            span = { std::min (span.start, other.start), std::max (span.end, other.end) };
    }

    int at = kept;
    for (; at > 0 && spans[(size_t) at - 1].start > span.start; --at)
        spans[(size_t) at] = spans[(size_t) at - 1];

    spans[(size_t) at] = span;
    count = kept + 1;
}

void BidirectionalBufferingAudioSource::Sounding::turnRound (int n) noexcept
{
    std::reverse (spans.begin(), spans.begin() + count);

    for (int i = 0; i < count; ++i)
        spans[(size_t) i] = { n - spans[(size_t) i].end, n - spans[(size_t) i].start };
}

void BidirectionalBufferingAudioSource::fadeAroundGaps (const juce::AudioSourceChannelInfo& info, juce::int64 p,
                                                        Sounding& sounding) noexcept
{
    const int n = info.numSamples;

    if (n <= 0)
        return;

    // Play went on from the last block, or back down from it; after a jump, the way starts go. A jump
    // starts afresh: a start or a wrap to a place kept ready is heard from its first sample as the
    // file has it, and the owner fades its own jumps.
    const bool onwards = p == lastBlockEnd, back = ! onwards && p + n == lastBlockStart;
    const bool backwards = back || (! onwards && playsBackwards.load());
    const int sounded = onwards || back ? soundedSinceGap : joinFadeLength;
    lastBlockStart = p;
    lastBlockEnd = p + n;

    const bool allSounds = sounding.count == 1 && sounding.spans[0].start == 0 && sounding.spans[0].end == n;
    soundedSinceGap = allSounds ? std::min (joinFadeLength, sounded + n) : 0;

    if (allSounds && sounded >= joinFadeLength)
        return;

    // From here offsets are in the order of play: k is the k-th sample played in the block.
    if (backwards)
        sounding.turnRound (n);

    const auto f = (float) joinFadeLength;

    for (int s = 0; s < sounding.count; ++s)
    {
        const auto span = sounding.spans[(size_t) s];
        // The last missing sample before the span (before the block when it began one), and whether
        // one follows it in the block: a fade-out has only the samples left to it here, as those
        // before went out in earlier blocks.
        const int lastMissing = span.start > 0 ? span.start - 1 : -1 - sounded;
        const bool stops = span.end < n;
        const auto outLength = (float) std::min (joinFadeLength, span.end - span.start);

        for (int k = span.start; k < span.end; ++k)
        {
            const auto in = (float) (k - lastMissing) / f;
            const auto out = stops ? (float) (span.end - k) / outLength : 1.0f;
            const auto gain = std::min ({ 1.0f, in, out });

            if (gain < 1.0f)
                for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                    info.buffer->getWritePointer (c, info.startSample)[backwards ? n - 1 - k : k] *= gain;
        }

        if (span.end == n)
            soundedSinceGap = std::min (joinFadeLength, n - 1 - lastMissing);
    }
}

void BidirectionalBufferingAudioSource::publish (Held& held, Window readable)
{
    const int next = 1 - held.current.load (std::memory_order_relaxed);
    held.slots[next] = readable;
    held.current.store (next);
    waitForReadsBeforeNow();

    if (&held != &window)
        return;

    const std::lock_guard<std::mutex> hold (rangeLock);
    shownWindow = readable;
}

void BidirectionalBufferingAudioSource::waitForReadsBeforeNow() const
{
    // A read that began before the new slot was published may still use the old slot and its samples;
    // one that begins later sees the new slot. A read lasts one block's copy.
    const auto turn = readTurns.load();
    if ((turn & 1) != 0)
        while (readTurns.load() == turn)
            std::this_thread::yield();
}

BidirectionalBufferingAudioSource::Fill BidirectionalBufferingAudioSource::planRestart (juce::int64 c,
                                                                                       juce::int64 length) const
{
    const juce::int64 chunk = std::min (fillChunk, window.ring.getCapacity());
    const auto before = std::min (c, chunk / 2);
    const auto after = std::min (length - c, chunk - before);
    return { c - before, (int) (before + after), { c - before, c + after }, true };
}

BidirectionalBufferingAudioSource::Fill BidirectionalBufferingAudioSource::planFill (juce::int64 length) const
{
    const auto c = juce::jlimit ((juce::int64) 0, length - 1, position.load());
    const auto& filled = window.filled;

    if (c < filled.start || c >= filled.end)
        return planRestart (c, length);

    if (filled.start == 0 && filled.end == length)
        return {};

    const juce::int64 capacity = window.ring.getCapacity();
    const auto half = capacity / 2;
    const auto ahead = juce::jlimit ((juce::int64) 0, length - filled.end, c + capacity - half - filled.end);
    const auto behind = juce::jlimit ((juce::int64) 0, filled.start, half - (c - filled.start));

    // The window holds at most the ring's capacity: growing one end gives up the far end of the other.
    if (ahead > behind)
    {
        const auto count = (int) std::min (ahead, (juce::int64) fillChunk);
        const auto end = filled.end + count;
        return { filled.end, count, { std::max (filled.start, end - capacity), end } };
    }

    const auto count = (int) std::min (behind, (juce::int64) fillChunk);
    const auto start = filled.start - count;
    return { start, count, { start, std::min (filled.end, start + capacity) } };
}

bool BidirectionalBufferingAudioSource::fillStep()
{
    const auto length = source->getTotalLength();

    if (length <= 0 || window.ring.getCapacity() <= 0)
        return false;

    // Play comes first while it is short of samples; then the known starts, which a window always
    // growing (a pad rendered faster than a sound card plays) would otherwise never leave room for.
    if (! windowIsWellAhead (length) && fillWindow (length))
        return true;

    for (auto& ready : readyStarts)
        if (fillReadyStart (ready, length))
            return true;

    return fillWindow (length);
}

bool BidirectionalBufferingAudioSource::windowIsWellAhead (juce::int64 length) const
{
    const auto c = juce::jlimit ((juce::int64) 0, length - 1, position.load());
    const auto& filled = window.filled;
    const auto wanted = (juce::int64) readyLength / 2;

    if (filled.start > c || c >= filled.end)
        return false;

    // Backwards, play reads the samples below the position.
    return playsBackwards.load() ? c - filled.start >= std::min (wanted, c)
                                 : filled.end - c >= std::min (wanted, length - c);
}

bool BidirectionalBufferingAudioSource::fillWindow (juce::int64 length)
{
    const auto fill = planFill (length);

    if (fill.count <= 0)
        return false;

    // What stays readable while the new samples are written: never a slot about to be written.
    const auto& filled = window.filled;
    const Window kept = fill.restart ? Window { fill.from, fill.from }
                                     : Window { std::max (filled.start, fill.target.start), std::min (filled.end, fill.target.end) };
    if (! (kept == filled))
        publish (window, kept);

    window.ring.writeFrom (*source, fill.from, fill.count);
    publish (window, fill.target);
    window.filled = fill.target;
    return true;
}

BidirectionalBufferingAudioSource::Window BidirectionalBufferingAudioSource::readyTarget (const ReadyStart& ready,
                                                                                      juce::int64 length,
                                                                                      bool backwards) const
{
    const auto wanted = ready.wanted.load();

    if (wanted < 0)
        return {};

    const auto at = juce::jlimit ((juce::int64) 0, length, wanted);
    return backwards ? Window { std::max ((juce::int64) 0, at - readyLength), at }
                     : Window { at, std::min (length, at + readyLength) };
}

bool BidirectionalBufferingAudioSource::fillReadyStart (ReadyStart& ready, juce::int64 length)
{
    // A start is filled from where it is heard first: backwards, from its end down.
    const bool backwards = playsBackwards.load();
    const auto target = readyTarget (ready, length, backwards);
    auto& filled = ready.filled;

    if (filled == target)
        return false;

    // Moved elsewhere or turned round: nothing of the old start stays readable while the new one is
    // written over it.
    const bool grows = backwards ? filled.end == target.end && filled.start >= target.start
                                 : filled.start == target.start && filled.end <= target.end;
    if (! grows)
    {
        filled = backwards ? Window { target.end, target.end } : Window { target.start, target.start };
        publish (ready, filled);
    }

    const auto count = (int) std::min ((juce::int64) fillChunk, (target.end - target.start) - (filled.end - filled.start));

    if (count > 0)
    {
        const auto from = backwards ? filled.start - count : filled.end;
        ready.ring.writeFrom (*source, from, count);
        filled = backwards ? Window { from, filled.end } : Window { filled.start, filled.end + count };
        publish (ready, filled);
    }

    return true;
}

} // namespace ombra
