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
    ring.setSize (2, 0);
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
    ring.setSize (numChannels, std::max (2 * blockSize, minimumRingSize));
    clearWindow();
    thread->addSource (this);
}

void BidirectionalBufferingAudioSource::releaseResources()
{
    thread->removeSource (this);
    ring.setSize (2, 0);
    clearWindow();
    source->releaseResources();
}

void BidirectionalBufferingAudioSource::clearWindow()
{
    // The filler is stopped for this source and no block renders: nothing reads the slots.
    filled = {};
    slots[0] = slots[1] = {};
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

juce::Range<juce::int64> BidirectionalBufferingAudioSource::getBufferedRange() const
{
    const std::lock_guard<std::mutex> hold (rangeLock);
    return { shownWindow.start, shownWindow.end };
}

void BidirectionalBufferingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const int n = info.numSamples;
    readTurns.fetch_add (1);
    const auto window = slots[current.load()];
    const juce::int64 p = position;
    const auto lead = (int) (juce::jlimit (window.start, window.end, p) - p);
    const auto tail = (int) (juce::jlimit (window.start, window.end, p + n) - p);

    if (lead == tail)
    {
        info.clearActiveBufferRegion();
    }
    else
    {
        if (lead > 0)
            info.buffer->clear (info.startSample, lead);

        if (tail < n)
            info.buffer->clear (info.startSample + tail, n - tail);

        ring.read (p + lead, tail - lead, *info.buffer, info.startSample + lead);
        position = p + n;
    }

    readTurns.fetch_add (1);
}

void BidirectionalBufferingAudioSource::publish (Window window)
{
    const int next = 1 - current.load (std::memory_order_relaxed);
    slots[next] = window;
    current.store (next);
    waitForReadsBeforeNow();

    const std::lock_guard<std::mutex> hold (rangeLock);
    shownWindow = window;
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
    const juce::int64 chunk = std::min (fillChunk, ring.getCapacity());
    const auto before = std::min (c, chunk / 2);
    const auto after = std::min (length - c, chunk - before);
    return { c - before, (int) (before + after), { c - before, c + after }, true };
}

BidirectionalBufferingAudioSource::Fill BidirectionalBufferingAudioSource::planFill (juce::int64 length) const
{
    const auto c = juce::jlimit ((juce::int64) 0, length - 1, position.load());

    if (c < filled.start || c >= filled.end)
        return planRestart (c, length);

    if (filled.start == 0 && filled.end == length)
        return {};

    const juce::int64 capacity = ring.getCapacity();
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

    if (length <= 0 || ring.getCapacity() <= 0)
        return false;

    const auto fill = planFill (length);

    if (fill.count <= 0)
        return false;

    // What stays readable while the new samples are written: never a slot about to be written.
    const Window kept = fill.restart ? Window { fill.from, fill.from }
                                     : Window { std::max (filled.start, fill.target.start), std::min (filled.end, fill.target.end) };
    if (! (kept == filled))
        publish (kept);

    ring.writeFrom (*source, fill.from, fill.count);
    publish (fill.target);
    filled = fill.target;
    return true;
}

} // namespace ombra
