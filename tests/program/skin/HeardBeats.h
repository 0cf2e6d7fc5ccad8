#pragma once

// The Default pack's pads told apart in the program's sound by their pitch: where the kick hits
// and where the lead's loop starts, each found where its own band rises out of quiet.
#include "tests/program/skin/SkinSound.h"
#include "tests/support/HeardHits.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

namespace skin_sound
{

/** The sound from a frame on through two passes of the filter: a pad told apart from the others
    by its pitch. */
inline std::vector<float> filtered (const std::vector<float>& samples, int from, const juce::IIRCoefficients& coefficients)
{
    std::vector<float> out (samples.begin() + juce::jlimit (0, (int) samples.size(), from), samples.end());
    for (int pass = 0; pass < 2; ++pass)
    {
        juce::IIRFilter filter;
        filter.setCoefficients (coefficients);
        filter.processSamples (out.data(), (int) out.size());
    }
    return out;
}

/** The frames between the two frames where the sound, filtered from `from` on, rises above the
    level after at least `gap` frames at or below it. */
inline std::vector<int> risesIn (const std::vector<float>& sound, int from, int to, float level, int gap)
{
    std::vector<int> rises;
    for (int i = 0, quiet = 0; i < (int) sound.size() && from + i < to; ++i)
    {
        if (std::abs (sound[(size_t) i]) <= level)
            ++quiet;
        else if (std::exchange (quiet, 0) >= gap)
            rises.push_back (from + i);
    }
    return rises;
}

/** The frames between the two frames where the filtered sound rises above the level after at
    least `gap` frames at or below it. */
inline std::vector<int> risesOf (const std::vector<float>& samples, int from, int to, const juce::IIRCoefficients& filter, float level, int gap)
{
    return risesIn (filtered (samples, from, filter), from, to, level, gap);
}

/** Where a hit that rises out of quiet at `rise` (an index into the sound whose energySums are
    given) is heard: where it reaches half its level (test_support::halfLevelOnset) in 5 ms windows,
    the loudest over the 50 ms after the rise, looked for from 25 ms before it. */
inline int levelOnset (const std::vector<double>& sums, int rise)
{
    constexpr int window = sampleRate / 200, before = sampleRate / 40, after = sampleRate / 20;
    return test_support::halfLevelOnset (sums, window, rise + window, rise + after, rise - before, rise + after);
}

/** The frames where the kick hits between the two frames, each where it reaches half its level
    (levelOnset): its sweep of 90 to 40 Hz is all that is heard below 150 Hz, and each hit fades out
    for a twentieth of a second before its beat ends. A hit whose first 50 ms are not all recorded
    yet is left for a later look: its level is not known. */
inline std::vector<int> kickHits (const std::vector<float>& samples, int from, int to)
{
    from = juce::jlimit (0, (int) samples.size(), from);
    const auto sound = filtered (samples, from, juce::IIRCoefficients::makeLowPass (sampleRate, 150.0));
    const auto sums = test_support::energySums (sound);
    const auto heardWhole = juce::jmin (to, from + (int) sound.size() - sampleRate / 20);
    std::vector<int> hits;
    for (const auto rise : risesIn (sound, from, heardWhole, 0.02f, sampleRate / 20))
        hits.push_back (from + levelOnset (sums, rise - from));
    return hits;
}

/** The starts of the lead's loop from a frame on: its square tones are all that is heard above
    1 kHz, and they fade out before the loop ends. */
inline std::vector<int> leadLoopStarts (const std::vector<float>& samples, int from)
{
    return risesOf (samples, from, (int) samples.size(), juce::IIRCoefficients::makeHighPass (sampleRate, 1000.0), 0.01f, sampleRate / 100);
}

/** Whether the frame may belong to a stall, as far as it can be told alone: a loaded program
    plays a block silent (the whole output zero) when its columns are late, and the server plays
    the block before again when the program misses its cycle. */
inline bool mayBeStalled (const std::vector<float>& samples, int frame, int block)
{
    const auto sample = samples[(size_t) frame];
    return sample == 0.0f || (frame >= block && sample == samples[(size_t) (frame - block)]);
}

/** The frames of stalls, runs of half a block or more played silent or again, between the two
    frames. */
inline int framesStalled (const std::vector<float>& samples, int from, int to, int block)
{
    int stalled = 0;
    for (int i = juce::jmax (0, from), run = 0; i < to && i < (int) samples.size(); ++i)
    {
        run = mayBeStalled (samples, i, block) ? run + 1 : 0;
        stalled += run == block / 2 ? run : run > block / 2 ? 1 : 0;
    }
    return stalled;
}

/** Where a stall began that ends within the filters' answer time before the frame: a sound heard
    rising at the frame may have started anywhere from there. The frame itself when nothing
    stalled just before it. */
inline int stallBefore (const std::vector<float>& samples, int frame, int block)
{
    // The filters take up to 5 ms to answer the sound coming back.
    const auto answer = sampleRate / 200;
    for (int i = juce::jmin (frame, (int) samples.size()) - 1, run = 0, end = juce::jmax (0, frame - answer - block); i >= end; --i)
    {
        run = mayBeStalled (samples, i, block) ? run + 1 : 0;
        if (run < block / 2)
            continue;
        while (i > 0 && mayBeStalled (samples, i - 1, block))
            --i;
        return i;
    }
    return frame;
}

/** Hits heard on a grid of beats, followed through what a loaded program does to its sound. A
    stall hides where a hit in it began: anywhere from where the stall began to where the hit is
    heard rising. A block the program played silent and then gave up paying back, or a cycle of the
    server it missed, moves everything heard after it later by a block: the hits move by whole
    blocks, no more than stalled before them. */
class HitsOnGrid
{
public:
    /** A hit that no grid point explains, and how far from its point it was heard (later when
        positive). */
    struct Miss
    {
        size_t index;
        double off;
    };

    /** The grid of points a beat apart from `firstPoint` on. */
    HitsOnGrid (const std::vector<float>& heard, int blockSize, double firstPoint, double beatLength, double allowed)
        : samples (heard), block (blockSize), origin (firstPoint), beat (beatLength), tolerance (allowed)
    {
    }

    /** Follows the hits from `first` on, the first heard on the grid's first point and each
        later one on the next point; the hits that are off their points. */
    std::vector<Miss> follow (const std::vector<int>& hits, size_t first)
    {
        std::vector<Miss> misses;
        for (auto i = first; i < hits.size(); ++i)
        {
            const auto off = offFromPoint (hits[i], origin + (double) (i - first) * beat + move);
            if (std::abs (off) <= tolerance)
                continue;
            const auto blocks = std::round (off / block);
            const auto stalled = i == first ? 0 : framesStalled (samples, hits[i - 1], hits[i], block);
            if (blocks >= 1.0 && blocks * block <= stalled && std::abs (off - blocks * block) <= tolerance)
                move += blocks * block;
            else
                misses.push_back ({ i, off });
        }
        return misses;
    }

    /** How far the stalls followed so far have moved what is heard. */
    double getMove() const noexcept { return move; }

private:
    const std::vector<float>& samples;
    int block;
    double origin, beat, tolerance, move = 0.0;

    /** How far the point lies outside the span the hit may have begun in, from the stall before
        it to where it is heard: 0 inside it, positive when the hit came later. */
    double offFromPoint (int hit, double point) const
    {
        const auto from = stallBefore (samples, hit, block);
        return point < from ? from - point : point > hit ? hit - point : 0.0;
    }
};

} // namespace skin_sound
