/*
 * Builds a chain of audio stages over one clip's reader, pulls each block through it and lists
 * what the block played. Controls go to the stage that handles them, and samples come out of the
 * resampling stage on top. The loop points count source samples, while the position and the played
 * ranges count output samples; the resampler converts between the two. After a block has rendered,
 * recordBlock works out its ranges from where it started and from the loop, and the end of the
 * last range is where the next block starts.
 */
#include "ombra/sources/MediaSource.h"

#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/sources/BidirectionalBufferingAudioSource.h"
#include "ombra/sources/LoopingAudioSource.h"
#include "ombra/sources/PositionableResamplingAudioSource.h"
#include "ombra/sources/ReversibleAudioSourceAdapter.h"
#include "ombra/sources/SilentPositionableAudioSource.h"
#include "ombra/sources/SmoothingAudioFormatReaderSource.h"
#include "ombra/sources/StutteringAudioSource.h"

namespace ombra
{

namespace media_source
{
constexpr int minimumRingSize = 65536;
// The starts a streamed clip keeps ready: the clip's own, and its loop's (a pad's region start too);
// backwards, the clip's end and the loop's, where a reversed start and wrap go.
constexpr int clipStartReady = 0, loopStartReady = 1;
constexpr float maximumBpm = 999.99f;

juce::int64 roundTo64 (double x)
{
    return (juce::int64) std::llround (x);
}
} // namespace media_source

MediaSource::MediaSource (ExtendedAudioFormatReader* r) : reader (r)
{
    ++liveInstances;
    // appendRange keeps the list within this capacity, so adding ranges does not allocate on the
    // audio thread.
    playedRanges.reserve (playedRangeCapacity);

    juce::PositionableAudioSource* bottom = &getSilentPositionableAudioSource();

    if (reader != nullptr)
    {
        smoothingSource = new SmoothingAudioFormatReaderSource (reader, false);
        bottom = smoothingSource;

        // Only streamed readers need reading ahead; the others are read straight on the audio thread.
        if (reader->isFullyAccessible() == 0)
        {
            bottom = bufferingSource = new BidirectionalBufferingAudioSource (smoothingSource, true, 2,
                                                                              media_source::minimumRingSize);
            keepStartsReady();
        }
        else
            smoothingSource->setReadsWithoutWaiting (true);
    }

    // Without a reader the bottom is the silent source, which is only borrowed, so the chain must
    // not delete it.
    reversingSource = new ReversibleAudioSourceAdapter (bottom, reader != nullptr);
    loopingSource = new LoopingAudioSource (reversingSource, true);
    stutteringSource = new StutteringAudioSource (loopingSource, true);
    resamplingSource = new PositionableResamplingAudioSource (stutteringSource, true, getReaderSampleRate());

    stutteringSource->setStutterLength (juce::roundToInt (StutteringAudioSource::defaultLengthSeconds
                                                          * stutteringSource->getSampleRate()));
    stutterLengthMs = stutteringSource->getStutterLengthMs();
}

MediaSource::~MediaSource()
{
    // Deleting the top stage deletes those under it. The chain goes before the reader is handed
    // back, since the smoothing stage reads from it.
    delete resamplingSource;

    if (reader != nullptr)
        MediaFormatTrasher::getInstance()->dispose (reader);

    reader = nullptr;
    --liveInstances;
}

void MediaSource::prepareToPlay (int blockSize, double rate)
{
    sampleRate = rate;
    resamplingSource->prepareToPlay (blockSize, rate);
    stutterLengthMs = stutteringSource->getStutterLengthMs();
    resetPlayedRanges();
    // The reset left one empty range in the list; the first block's range, which starts at the
    // position read here, replaces it.
    position = resamplingSource->getNextReadPosition();
}

void MediaSource::releaseResources()
{
    resamplingSource->releaseResources();
}

juce::int64 MediaSource::getTotalLength() const
{
    return resamplingSource->getTotalLength();
}

void MediaSource::setNextReadPosition (juce::int64 newPosition)
{
    // The position is read back from the chain rather than taken from the argument. The played
    // ranges stay as they are: the next block simply adds one that starts at the new position.
    resamplingSource->setNextReadPosition (newPosition);
    position = resamplingSource->getNextReadPosition();
}

bool MediaSource::isLooping() const
{
    return loopingSource->isLooping();
}

bool MediaSource::isReversed() const
{
    return reversingSource->isReversed();
}

void MediaSource::setReversed (bool shouldBeReversed)
{
    reversingSource->setReversed (shouldBeReversed);
}

void MediaSource::setStartsGoBackwards (bool backwards) noexcept
{
    if (startsGoBackwards.exchange (backwards) != backwards)
        keepStartsReady();
}

// Reads the loop points and the direction flag, so callers store those first. With a loop at 1000
// of length 500, the second point kept ready is 1000 forwards and 1500 backwards.
void MediaSource::keepStartsReady() noexcept
{
    if (bufferingSource == nullptr)
        return;

    const bool backwards = startsGoBackwards.load();
    bufferingSource->setPlaysBackwards (backwards);
    bufferingSource->keepReady (media_source::clipStartReady, backwards ? bufferingSource->getTotalLength() : 0);
    bufferingSource->keepReady (media_source::loopStartReady, backwards ? loopStart + loopLength : loopStart.load());
}

bool MediaSource::setLoopRange (double startMs, double lengthMs)
{
    if (reader == nullptr)
        return false;

    const auto rate = getReaderSampleRate();
    const auto start = media_source::roundTo64 (rate * startMs / 1000.0);
    // The end is rounded by itself and the length taken from it, so the end does not gather two
    // rounding errors. At 44100 Hz, a start and a length of 0.01 ms each give start 0 and end 1,
    // where rounding the length alone would give 0.
    const auto end = media_source::roundTo64 ((startMs + lengthMs) * rate / 1000.0);
    setLoopPoints (start, std::max ((juce::int64) 0, end - start));

    const bool changed = startMs != loopRangeStartMs || lengthMs != loopRangeLengthMs;
    loopRangeStartMs = startMs;
    loopRangeLengthMs = lengthMs;
    return changed;
}

// The looping stage takes a start and an end, while recordBlock needs the start and the length
// kept here.
void MediaSource::setLoopPoints (juce::int64 start, juce::int64 length) noexcept
{
    loopStart = start;
    loopLength = length;
    loopingSource->setLoopStart (start);
    loopingSource->setLoopEnd (start + length);
    keepStartsReady();
}

// Copies the sample points as they are instead of working them out from the milliseconds again, so
// both sources wrap at the same samples.
void MediaSource::takeLoopOf (const MediaSource& other) noexcept
{
    loopRangeStartMs = other.loopRangeStartMs.load();
    loopRangeLengthMs = other.loopRangeLengthMs.load();
    setLoopPoints (other.loopStart.load(), other.loopLength.load());
}

void MediaSource::startLooping()
{
    loopingSource->startLooping();
}

void MediaSource::stopLooping()
{
    loopingSource->stopLooping();
}

void MediaSource::fadeInNextPass() noexcept
{
    loopingSource->fadeInNextPass();
}

void MediaSource::continueFrom (const MediaSource& other) noexcept
{
    setReversed (other.isReversed());
    // The loop the other's owner set last (a pad's region or repeat), not the one this was made with.
    takeLoopOf (other);
    // Positioning leaves the loop: the other's pass is taken after it.
    setNextReadPosition (other.position);
    loopingSource->continueFrom (*other.loopingSource);
    // Set here because it would otherwise keep this source's old value until its next block has
    // rendered.
    positionMs = other.positionMs.load();
    // Both lists were reserved for as many ranges as they may hold: the copy reuses this one's room.
    playedRanges = other.playedRanges;
}

bool MediaSource::canContinueFrom (const MediaSource& other) noexcept
{
    if (bufferingSource == nullptr)
        return true;

    // Once in play the copy is read the way the other goes and wraps where the other's loop does:
    // until then its ring keeps ready what the other's starts and wraps read first, or a reversed
    // start or a wrap to a region's start soon after the swap finds silence.
    takeLoopOf (other);
    setStartsGoBackwards (other.startsGoBackwards.load());
    // The window follows the position as it follows this source's own play.
    const auto at = outputToSourceSamples (other.position);
    // Only the buffering stage is moved: this source's own position and the stages above stay
    // where they are.
    bufferingSource->setNextReadPosition (at);

    // What play reads next: up to the end of the other's loop (or the clip), then from its other end.
    const auto ahead = (juce::int64) BidirectionalBufferingAudioSource::readyLength / 2;
    const auto first = other.loopStart.load(), last = first + other.loopLength.load();
    // With play outside the loop, or a loop of no length, the samples read next run on towards the
    // clip's end or, backwards, its start.
    const bool wraps = other.isLooping() && first <= at && at <= last && last > first;
    const auto low = wraps ? first : 0, high = wraps ? last : reader->lengthInSamples;
    const bool backwards = other.isReversed();
    // Say ahead is 3000, the loop runs from 1000 to 5000 and play stands at 4000. Forwards, 1000
    // samples remain before the wrap and 2000 are read after it, so 4000 to 5000 and 1000 to 3000
    // must be held. Backwards, 3000 remain down to the loop's start, so nothing after the wrap is
    // asked for.
    const auto beforeTheWrap = juce::jlimit ((juce::int64) 0, ahead, backwards ? at - low : high - at);
    const auto afterTheWrap = wraps ? std::min (ahead - beforeTheWrap, last - first) : 0;

    if (backwards)
        return holds (at - beforeTheWrap, (int) beforeTheWrap) && holds (high - afterTheWrap, (int) afterTheWrap);

    return holds (at, (int) beforeTheWrap) && holds (low, (int) afterTheWrap);
}

juce::int64 MediaSource::getLoopCount() const
{
    return loopingSource->getLoopCount();
}

void MediaSource::setStuttering (bool shouldStutter)
{
    stuttering = shouldStutter;

    if (shouldStutter)
        stutteringSource->startStutter();
    else
        stutteringSource->stopStutter();
}

void MediaSource::setStutterLengthMs (double ms)
{
    stutterLengthMs = ms;
    // The stage sits under the resampler, so its length counts samples at the reader's rate: 100
    // ms at 44100 Hz is 4410.
    stutteringSource->setStutterLength (juce::roundToInt (ms * getReaderSampleRate() / 1000.0));
}

double MediaSource::getStutterPositionMs() const
{
    return sourceSamplesToMs ((double) stutteringSource->getCapturePosition());
}

double MediaSource::getReaderSampleRate() const
{
    return reader != nullptr ? reader->sampleRate : 0.0;
}

double MediaSource::getLengthMs() const
{
    const auto rate = getReaderSampleRate();
    // A rate above 0 also means that there is a reader, so the pointer needs no test of its own.
    return rate > 0 ? (double) reader->lengthInSamples * 1000.0 / rate : 0.0;
}

double MediaSource::getProgress() const
{
    const auto length = getLengthMs();
    return length > 0 ? positionMs / length : 0.0;
}

double MediaSource::msToNormalised (double ms) const
{
    const auto length = getLengthMs();
    return length > 0 ? ms / length : 0.0;
}

double MediaSource::normalisedToMs (double x) const
{
    return x * getLengthMs();
}

double MediaSource::msToSourceSamples (double ms) const
{
    return ms / 1000.0 * getReaderSampleRate();
}

juce::int64 MediaSource::msToSourceSamplesRounded (double ms) const
{
    return (juce::int64) (msToSourceSamples (ms) + 0.5);
}

// Both limits can be returned: a time past the clip gives its length, one past the last sample.
// Without a reader the result is 0.
double MediaSource::msToSourceSamplesClamped (double ms) const
{
    const auto length = reader != nullptr ? (double) reader->lengthInSamples : 0.0;
    return juce::jlimit (0.0, length, msToSourceSamples (ms));
}

juce::int64 MediaSource::msToSourceSamplesClampedRounded (double ms) const
{
    const auto length = reader != nullptr ? reader->lengthInSamples : 0;
    return juce::jlimit ((juce::int64) 0, length, msToSourceSamplesRounded (ms));
}

double MediaSource::sourceSamplesToMs (double samples) const
{
    const auto rate = getReaderSampleRate();
    return rate > 0 ? samples / rate * 1000.0 : 0.0;
}

juce::int64 MediaSource::sourceToOutputSamples (juce::int64 n) const
{
    return resamplingSource->sourceToOutputSamples (n);
}

juce::int64 MediaSource::outputToSourceSamples (juce::int64 n) const
{
    return resamplingSource->outputToSourceSamples (n);
}

// With {100, 50} and {0, 20} listed, leaves {20, 0} and returns 20. The empty range keeps the
// place for the next caller.
juce::int64 MediaSource::resetPlayedRanges()
{
    const auto end = playedRanges.empty() ? 0 : playedRanges.back().getEnd();
    playedRanges.clear();
    playedRanges.push_back ({ end, 0 });
    return end;
}

void MediaSource::setMediaSection (bool newHasSection, bool newSilent, double startMs, double lengthMs)
{
    hasSection = newHasSection;
    silent = newSilent;
    sectionStartMs = startMs;
    sectionLengthMs = lengthMs;
}

bool MediaSource::getMediaSection (double& startMs, double& lengthMs, double& outputSampleRate) const
{
    startMs = sectionStartMs;
    lengthMs = sectionLengthMs;
    outputSampleRate = sampleRate;
    return hasSection;
}

bool MediaSource::setBpm (float newBpm)
{
    // A value out of range, or NaN, which fails both comparisons, leaves the old one in place.
    if (newBpm >= 0.0f && newBpm <= media_source::maximumBpm)
        bpm = newBpm;

    return true;
}

bool MediaSource::holds (juce::int64 sourceStart, int count) const noexcept
{
    return bufferingSource == nullptr || bufferingSource->holds (sourceStart, count);
}

std::pair<double, double> MediaSource::getBufferedRange (bool& complete) const
{
    if (bufferingSource == nullptr)
    {
        if (reader == nullptr)
        {
            complete = false;
            return {};
        }

        const auto progress = reader->getLoadProgress();
        complete = progress.complete;
        return { progress.start, progress.end };
    }

    complete = false;
    const auto total = (double) bufferingSource->getTotalLength();

    if (total <= 0)
        return bufferingSource->bufferedFraction = {};

    const auto buffered = bufferingSource->getBufferedRange();
    const auto start = (double) buffered.getStart() / total;
    const auto length = std::max (0.0, (double) buffered.getEnd() / total - start);
    // A window from 250 to 750 in 1000 samples gives 0.25 and 0.5. The result is also stored in
    // the buffering stage.
    return bufferingSource->bufferedFraction = { start, length };
}

void MediaSource::appendRange (PlayedRange range)
{
    if (playedRanges.empty())
    {
        playedRanges.push_back (range);
        return;
    }

    auto& last = playedRanges.back();

    // An empty range only marks a position, so the new one takes its place even if it starts
    // elsewhere.
    if (last.length == 0)
    {
        last = range;
        return;
    }

    // Play that turned round starts a range of its own, so the cursor can follow it back.
    const bool sameDirection = (last.length > 0) == (range.length >= 0);

    // {0, 512} followed by {512, 512} becomes {0, 1024}; backwards, {512, -100} and {412, -100}
    // become {512, -200}.
    if (last.getEnd() == range.start && sameDirection)
    {
        last.length = range.getEnd() - last.start;
        return;
    }

    // Ranges the cursor has not consumed are dropped from the front rather than let the list grow on
    // the audio thread.
    if ((int) playedRanges.size() >= playedRangeCapacity)
        playedRanges.erase (playedRanges.begin());

    playedRanges.push_back (range);
}

void MediaSource::appendIfNotEmpty (PlayedRange range)
{
    if (range.length != 0)
        appendRange (range);
}

// The block starts at e and has n samples; the loop starts at m and has length t, which must not
// be 0 as it divides below. With m = 100, t = 50, e = 130 and n = 150, r is 130 and the ranges are
// {130, 20}, {100, 50} twice and {100, 30}.
void MediaSource::recordLoopingForwards (juce::int64 e, int n, juce::int64 m, juce::int64 t)
{
    const auto u = m + t;

    if (m <= e && e + n <= u)
        return appendRange ({ e, n });

    if ((m < e && e <= u) || (e <= m && m <= e + n))
    {
        const auto r = e + n - u;

        // The block came in from before the loop and stopped short of its end, so nothing has
        // wrapped yet.
        if (e < m && r < 0)
            return appendRange ({ e, n });

        // Empty when the block starts right at the loop's end: it then wraps at once.
        appendIfNotEmpty ({ e, u - e });

        for (auto i = r / t; i > 0; --i)
            appendRange ({ m, t });

        return appendIfNotEmpty ({ m, r % t });
    }

    appendRange ({ e, n });
}

// Mirrors the forward case, with r at 0 or below once play reaches the loop's start. With m = 100,
// t = 50, e = 120 and n = 150, r is -130 and the ranges are {120, -20}, {150, -50} twice and {150,
// -30}. Dividing by -t gives a positive count, while the remainder keeps the sign of r and so is a
// downward length.
void MediaSource::recordLoopingBackwards (juce::int64 e, int n, juce::int64 m, juce::int64 t)
{
    const auto u = m + t;

    if (m <= e - n && e <= u)
        return appendRange ({ e, -n });

    if ((m <= e && e <= u) || (e - n <= u && u <= e))
    {
        const auto r = e - n - m;

        if (e > u && r > 0)
            return appendRange ({ e, -n });

        appendIfNotEmpty ({ e, m - e });

        for (auto i = r / -t; i > 0; --i)
            appendRange ({ u, -t });

        return appendIfNotEmpty ({ u, r % -t });
    }

    appendRange ({ e, -n });
}

void MediaSource::recordBlock (juce::int64 e, int n, juce::int64 chainBefore)
{
    const bool reversed = isReversed();

    if (stutteringSource->isStuttering())
        return appendRange ({ e, 0 });

    const auto t = sourceToOutputSamples (loopLength);
    const auto m = sourceToOutputSamples (loopStart);

    if (loopingSource->isLooping() && t != 0)
        return reversed ? recordLoopingBackwards (e, n, m, t) : recordLoopingForwards (e, n, m, t);

    // A loop of no length holds play at its start in silence: nothing was played.
    if (loopingSource->isLooping() && t == 0)
    {
        const auto chainAfter = resamplingSource->getNextReadPosition();

        // An unchanged position means that play was held, and m that it is at the loop's start.
        // Anywhere else, play is not held by the loop and the block counts as plain play.
        if (chainAfter == chainBefore || chainAfter == m)
            return appendRange ({ chainAfter, 0 });
    }

    appendRange ({ e, reversed ? -n : n });
}

void MediaSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto e = position;
    // Must be read before the chain renders: recordBlock compares it with the position afterwards.
    const auto chainBefore = resamplingSource->getNextReadPosition();
    resamplingSource->getNextAudioBlock (info);
    recordBlock (e, info.numSamples, chainBefore);
    // recordBlock leaves at least one range in the list whichever way it returns, so there is a
    // last one to read.
    position = playedRanges.back().getEnd();
    positionMs = juce::jlimit (0.0, getLengthMs(), resamplingSource->getPositionSeconds() * 1000.0);
}

} // namespace ombra
