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

void BidirectionalBufferingAudioSource::copyHeld (const Held& held, juce::int64 p,
                                                  const juce::AudioSourceChannelInfo& info) noexcept
{
    const auto w = held.readable();
    const auto from = juce::jlimit (w.start, w.end, p);
    const auto to = juce::jlimit (w.start, w.end, p + info.numSamples);

    if (to > from)
        held.ring.read (from, (int) (to - from), *info.buffer, info.startSample + (int) (from - p));
}

void BidirectionalBufferingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    readTurns.fetch_add (1);
    const juce::int64 p = position;
    info.clearActiveBufferRegion();

    // Where they overlap, the rings hold the same samples of the file.
    for (const auto& ready : readyStarts)
        copyHeld (ready, p, info);

    copyHeld (window, p, info);

    // Samples missing play as silence in their place: the position keeps time with the blocks.
    position = p + info.numSamples;
    readTurns.fetch_add (1);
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
    return filled.start <= c && c < filled.end && filled.end - c >= std::min ((juce::int64) readyLength / 2, length - c);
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

bool BidirectionalBufferingAudioSource::fillReadyStart (ReadyStart& ready, juce::int64 length)
{
    const auto wanted = ready.wanted.load();
    const auto start = juce::jlimit ((juce::int64) 0, length, wanted);
    const Window target = wanted < 0 ? Window {} : Window { start, std::min (length, start + readyLength) };

    if (ready.filled == target)
        return false;

    // Moved elsewhere: nothing of the old start stays readable while the new one is written over it.
    if (ready.filled.start != target.start || ready.filled.end > target.end)
    {
        ready.filled = { target.start, target.start };
        publish (ready, ready.filled);
    }

    const auto count = (int) std::min ((juce::int64) fillChunk, target.end - ready.filled.end);

    if (count > 0)
    {
        ready.ring.writeFrom (*source, ready.filled.end, count);
        ready.filled.end += count;
        publish (ready, ready.filled);
    }

    return true;
}

} // namespace ombra
