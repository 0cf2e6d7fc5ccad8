/*
 * Plays a source through a loop region in either direction, passing what it renders there through
 * a fader. A block starts from the source's own read position, is checked for entry into the loop,
 * folded into the region and rendered in pieces, with a seek at each wrap. The play position lives
 * in the source; the state kept here says whether play is in the loop, how many passes were
 * counted and whether the current pass goes without its fade-in.
 */
#include "ombra/sources/LoopingAudioSource.h"

namespace ombra
{

LoopingAudioSource::LoopingAudioSource (ReversibleAudioSource* s, bool owns) : source (s), ownsSource (owns)
{
    ++liveInstances;
    loopEnd = source != nullptr ? source->getTotalLength() - 1 : 0;
}

LoopingAudioSource::~LoopingAudioSource()
{
    deleteOwnedSource();
    --liveInstances;
}

// Leaves the pointer dangling, so a caller must replace it at once or be the destructor.
void LoopingAudioSource::deleteOwnedSource()
{
    if (ownsSource)
        delete source;
}

// The old source may be deleted here, so no block may be rendering from it. The loop bounds stay
// as they were.
void LoopingAudioSource::setSource (ReversibleAudioSource* newSource, bool ownsNewSource)
{
    // Passing the same source again only changes ownership; going on would delete the object about
    // to be kept.
    if (newSource == source)
    {
        ownsSource = ownsNewSource;
        return;
    }

    deleteOwnedSource();
    source = newSource;
    ownsSource = ownsNewSource;
}

void LoopingAudioSource::startLooping()
{
    // Set only when looping goes from off to on, so a repeated call does not spare the pass its
    // fade-in.
    justStarted = ! looping;
    looping = true;
    loopCount = 0;
}

void LoopingAudioSource::stopLooping()
{
    looping = false;
    loopCount = 0;
}

// Takes over the state of the pass only: the source, its ownership and the loop bounds remain this
// object's own.
void LoopingAudioSource::continueFrom (const LoopingAudioSource& other) noexcept
{
    looping = other.looping.load();
    inLoop = other.inLoop;
    loopCount = other.loopCount.load();
    justStarted = other.justStarted.load();
    unfadedPass = other.unfadedPass;
    passEnd = other.passEnd;
}

void LoopingAudioSource::prepareToPlay (int blockSize, double rate)
{
    if (source != nullptr)
        source->prepareToPlay (blockSize, rate);
}

void LoopingAudioSource::releaseResources()
{
    if (source != nullptr)
        source->releaseResources();
}

void LoopingAudioSource::setNextReadPosition (juce::int64 position)
{
    if (source != nullptr)
        source->setNextReadPosition (position);

    // After a seek the next block decides afresh through entersLoop, so play placed beyond the
    // loop can go on outside it.
    inLoop = false;
}

juce::int64 LoopingAudioSource::getNextReadPosition() const
{
    return source != nullptr ? source->getNextReadPosition() : 0;
}

juce::int64 LoopingAudioSource::getTotalLength() const
{
    return source != nullptr ? source->getTotalLength() : 0;
}

bool LoopingAudioSource::isLooping() const
{
    return looping || (source != nullptr && source->isLooping());
}

bool LoopingAudioSource::isReversed() const
{
    return source != nullptr && source->isReversed();
}

void LoopingAudioSource::setReversed (bool shouldBeReversed)
{
    if (source != nullptr)
        source->setReversed (shouldBeReversed);
}

bool LoopingAudioSource::entersLoop (juce::int64 c, juce::int64 d, juce::int64 e, int n, bool reversed) const
{
    if (! looping)
        return false;

    // A block that begins up to n samples before the loop already counts as entering. Forwards
    // with c 100, d 200 and n 50, any e from 50 to 200 enters; backwards, 100 to 250.
    return reversed ? (c <= e && e <= d + n) : (c - n <= e && e <= d);
}

// Brings a position past the far edge back by whole loop lengths: with c 100 and d 200, 250
// becomes 150 forwards, and 50 becomes 150 backwards. A position still on the approach is left
// alone, so the lead-in is heard. The length must be above zero. Landing exactly on the entry edge
// counts a wrap that fell between two blocks; backward passes count down.
juce::int64 LoopingAudioSource::foldIntoLoop (juce::int64 c, juce::int64 d, juce::int64 e, int n, bool reversed,
                                              bool wasInLoop)
{
    const auto length = d - c;

    if (! reversed)
    {
        if (e >= c)
        {
            e = c + (e - c) % length;

            if (wasInLoop && e == c)
                ++loopCount;
        }
        else if (wasInLoop && c - e < n)
        {
            ++loopCount;
        }

        return e;
    }

    if (e <= d)
    {
        e = d - (d - e) % length;

        if (wasInLoop && e == d)
            --loopCount;
    }
    else if (wasInLoop && e - d < n)
    {
        --loopCount;
    }

    return e;
}

void LoopingAudioSource::renderPiece (const juce::AudioSourceChannelInfo& info, int offset, int count,
                                      juce::int64 position)
{
    if (count <= 0)
        return;

    source->setNextReadPosition (position);
    source->getNextAudioBlock ({ info.buffer, info.startSample + offset, count });

    // Must come before apply, which would otherwise fade in the pass already sounding.
    if (unfadedPass)
        fader.skipNextFadeIn();

    float* channels[2] = { info.buffer->getWritePointer (0, info.startSample + offset),
                           info.buffer->getNumChannels() > 1
                               ? info.buffer->getWritePointer (1, info.startSample + offset)
                               : nullptr };
    fader.apply (channels, 2, count, position);
}

void LoopingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const int n = info.numSamples;
    // Read once, so that the folding and every piece of this block use the same bounds.
    const juce::int64 c = loopStart, d = loopEnd;
    const auto length = d - c;

    if (source == nullptr || n <= 0)
    {
        info.clearActiveBufferRegion();
        justStarted = false;
        return;
    }

    auto e = source->getNextReadPosition();
    const bool reversed = source->isReversed();

    if (looping && length == 0 && (inLoop || e == c))
    {
        // A loop of no length holds play at its start.
        source->setNextReadPosition (c);
        inLoop = true;
        info.clearActiveBufferRegion();
        justStarted = false;
        return;
    }

    if (! inLoop && ! entersLoop (c, d, e, n, reversed))
    {
        // Clearing justStarted here means that a loop reached only in a later block gets its
        // normal fade-in.
        source->getNextAudioBlock (info);
        justStarted = false;
        return;
    }

    const bool wasInLoop = inLoop;
    inLoop = true;

    // Stops before the folding, which divides by the length. The source does not advance.
    if (length <= 0)
    {
        info.clearActiveBufferRegion();
        justStarted = false;
        return;
    }

    // Kept to detect a wrap: a last block ending at 200 with the loop 100 to 200 folds to 100, and
    // the difference ends the unfaded pass.
    const auto unfolded = e;
    e = foldIntoLoop (c, d, e, n, reversed, wasInLoop);
    // The pass on which the loop was switched on plays on without the loop's fade-in, however it is
    // read in blocks (a fade-in begun mid-pass would cut the sound); a wrap or a seek ends that pass.
    unfadedPass = justStarted || (unfadedPass && unfolded == passEnd && e == unfolded);
    fader.setRegionStart (c);
    fader.setRegionEnd (d);
    fader.setReversed (reversed);

    // The samples left before the wrap. With the loop 100 to 200, e 180 and n 50, 20 play here and
    // 30 from 100; backwards from 120, 20 play here and 30 from 200.
    const int first = (int) std::min ((juce::int64) n, reversed ? e - c : d - e);
    renderPiece (info, 0, first, e);

    const auto entry = reversed ? d : c;

    // A loop shorter than the rest of the block wraps several times here, each wrap counted and
    // faded as a new pass.
    for (int done = first; done < n;)
    {
        const int piece = (int) std::min (length, (juce::int64) (n - done));
        loopCount += reversed ? -1 : 1;
        unfadedPass = false;
        renderPiece (info, done, piece, entry);
        done += piece;
    }

    // The next block compares its start with this, so a seek in between ends the unfaded pass.
    passEnd = source->getNextReadPosition();
    justStarted = false;
}

} // namespace ombra
