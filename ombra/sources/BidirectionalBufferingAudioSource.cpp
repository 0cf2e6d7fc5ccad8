#include "ombra/sources/BidirectionalBufferingAudioSource.h"

#include "ombra/sources/SharedBidirectionalBufferingAudioSourceThread.h"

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
    sampleRate = rate;

    {
        const juce::ScopedLock sl (lock);
        ring.setSize (numChannels, std::max (2 * blockSize, minimumRingSize));
        bufferedStart = bufferedEnd = 0;
    }

    thread->addSource (this);
}

void BidirectionalBufferingAudioSource::releaseResources()
{
    thread->removeSource (this);

    {
        const juce::ScopedLock sl (lock);
        ring.setSize (2, 0);
        bufferedStart = bufferedEnd = 0;
    }

    source->releaseResources();
}

void BidirectionalBufferingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    // Sources above set the position they are already at before every block: only a move is news.
    if (position.exchange (newPosition) != newPosition)
        thread->notify();
}

juce::int64 BidirectionalBufferingAudioSource::getNextReadPosition() const
{
    const juce::int64 p = position;
    const auto length = source->getTotalLength();
    return source->isLooping() && p > 0 && length > 0 ? p % length : p;
}

juce::Range<juce::int64> BidirectionalBufferingAudioSource::getBufferedRange() const
{
    const juce::ScopedLock sl (lock);
    return { bufferedStart, bufferedEnd };
}

void BidirectionalBufferingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const int n = info.numSamples;
    bool wake = true;

    {
        // The filler holds the lock only to move indices; should it hold it now, this block waits
        // for nothing and plays silence instead.
        const juce::ScopedTryLock sl (lock);
        const juce::int64 p = position;

        if (! sl.isLocked())
        {
            info.clearActiveBufferRegion();
        }
        else
        {
            const auto lead = (int) (juce::jlimit (bufferedStart, bufferedEnd, p) - p);
            const auto tail = (int) (juce::jlimit (bufferedStart, bufferedEnd, p + n) - p);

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

                ring.read ((int) (lead + p - bufferedStart), tail - lead, *info.buffer, info.startSample + lead);
                position = p + n;
                wake = isFillDue (p + n);
            }
        }
    }

    if (wake)
        thread->notify();
}

bool BidirectionalBufferingAudioSource::isFillDue (juce::int64 c) const
{
    // Waking the thread costs the audio thread a system call: it is woken once a step's worth of the
    // window is missing, or when the data ahead runs short of that, as at the end of the file.
    const juce::int64 length = source->getTotalLength(), capacity = ring.getCapacity(), half = capacity / 2;
    const auto step = std::min ((juce::int64) fillChunk, capacity / 4);
    const auto missingAhead = std::min (length - bufferedEnd, c + capacity - half - bufferedEnd);
    const auto missingBehind = std::min (bufferedStart, half - (c - bufferedStart));

    return missingAhead >= step || missingBehind >= step || (bufferedEnd < length && bufferedEnd - c < step);
}

BidirectionalBufferingAudioSource::Fill BidirectionalBufferingAudioSource::planRestart (juce::int64 c,
                                                                                       juce::int64 length)
{
    ring.reset();
    bufferedStart = bufferedEnd = 0;

    const juce::int64 chunk = std::min (fillChunk, ring.getCapacity());
    const auto before = std::min (c, chunk / 2);
    const auto after = std::min (length - c, chunk - before);
    return { true, c - before, (int) (before + after), c - before, c + after };
}

BidirectionalBufferingAudioSource::Fill BidirectionalBufferingAudioSource::planFill (juce::int64 length)
{
    const auto c = juce::jlimit ((juce::int64) 0, length - 1, position.load());

    if (c < bufferedStart || c >= bufferedEnd)
        return planRestart (c, length);

    if (bufferedStart == 0 && bufferedEnd == length)
        return {};

    const juce::int64 capacity = ring.getCapacity();
    const auto half = capacity / 2;
    const auto ahead = juce::jlimit ((juce::int64) 0, length - bufferedEnd, c + capacity - half - bufferedEnd);
    const auto behind = juce::jlimit ((juce::int64) 0, bufferedStart, half - (c - bufferedStart));

    if (ahead > behind)
    {
        const auto count = (int) std::min (ahead, (juce::int64) fillChunk);
        bufferedStart += ring.dropFromStart (count);
        return { true, bufferedEnd, count, bufferedStart, bufferedEnd + count };
    }

    const auto count = (int) std::min (behind, (juce::int64) fillChunk);
    bufferedEnd -= ring.dropFromEnd (count);
    return { false, bufferedStart - count, count, bufferedStart - count, bufferedEnd };
}

bool BidirectionalBufferingAudioSource::fillStep()
{
    const auto length = source->getTotalLength();

    if (length <= 0)
        return false;

    Fill fill;

    {
        const juce::ScopedLock sl (lock);

        if (ring.getCapacity() <= 0)
            return false;

        fill = planFill (length);
    }

    if (fill.count <= 0)
        return false;

    // The file is read outside the lock: the audio thread only reads the committed region.
    if (fill.append)
        ring.appendFrom (*source, fill.from, fill.count);
    else
        ring.prependFrom (*source, fill.from, fill.count);

    const juce::ScopedLock sl (lock);
    ring.commit();
    bufferedStart = fill.newStart;
    bufferedEnd = fill.newEnd;
    return true;
}

} // namespace ombra
