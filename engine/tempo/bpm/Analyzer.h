#pragma once

#include "engine/tempo/bpm/OnsetDetector.h"

#include <memory>

namespace bpm
{

/** Estimates the tempo of a stereo signal fed in blocks: onsets at two hop sizes, lag
    histograms, tempi from 12.5 to 600 BPM scored against them, the winner folded into
    85..170 BPM. */
class Analyzer
{
public:
    /** capacity and block in floats of interleaved stereo (channelStep 1); rates of 96000 and
        192000 are reduced to 48000. */
    Analyzer (int capacity, int sampleRate, int block, int channelStep);

    /** Whether the sizes and rate allow analysis; an invalid analyzer ignores what it is fed. */
    bool isValid() const noexcept { return valid; }
    int getBlockSize() const noexcept { return blockSize; }

    /** Takes one block of interleaved stereo floats (overwritten: the mono mix is made in place).
        A block that would not fit into the capacity is ignored. */
    void feed (float* interleaved);
    /** The tempo in [85, 170), or 0 when the signal held no onsets to measure. */
    double compute();

    /** x doubled or halved into [low, high); 0 for x <= 0. */
    static double foldTempo (double x, double low, double high);
    /** The fold of a detected tempo into the reported range. */
    static double reportedTempo (double tempo);

private:
    int capacity = 0, rate = 0, blockSize = 0, reduction = 0, consumed = 0;
    double frameRate = 0.0;
    bool valid = false;
    std::unique_ptr<OnsetDetector> fine, coarse;   // hops 128 and 256

    void mixToMono (float* interleaved) const;
    struct Search
    {
        double best, bestScore, lowest;
    };
    Search searchTempo (double from, double to, double step, int kind) const;
};

} // namespace bpm
