/*
 * Estimates one tempo for all the audio fed in. Each block is mixed to mono in place and goes to
 * two onset detectors; compute() then turns their onsets into lag histograms, scores a coarse grid
 * of tempi, refines around the winner and folds the result into the reported range. Feeding comes
 * first, as compute() sees only the frames processed so far.
 */
#include "engine/tempo/bpm/Analyzer.h"

#include <algorithm>
#include <cmath>

namespace bpm
{

namespace tempo_analyzer
{
constexpr int granule = 2048, hop = 128, maxCoarseLag = 5000;
constexpr double minimumConfidence = 1.5;

int r (double x)
{
    return (int) std::floor (x + 0.5);
}
} // namespace tempo_analyzer

using namespace tempo_analyzer;

// Sizes arrive in interleaved floats and are kept in mono samples. With channelStep 1 the
// reduction is 2, at 96000 Hz it is 4 and at 192000 Hz it is 8, so one division covers both the
// mixing and the rate change.
Analyzer::Analyzer (int c, int sampleRate, int block, int channelStep)
{
    reduction = channelStep + 1;
    rate = sampleRate;
    if (rate == 96000)
        reduction *= 2, rate = 48000;
    else if (rate == 192000)
        reduction *= 4, rate = 48000;

    frameRate = rate / (double) hop;
    capacity = c / reduction;
    blockSize = block / reduction;
    // Whole multiples of 2048 leave no remainder for hops of 128 or 256, and the capacity must
    // hold ten seconds. When this fails the detectors stay null, so other methods test valid
    // before using them.
    valid = blockSize >= granule && blockSize % granule == 0 && capacity >= 10 * rate && rate >= 22050;
    if (! valid)
        return;
    fine = std::make_unique<OnsetDetector> (128, 1, capacity);
    coarse = std::make_unique<OnsetDetector> (256, 2, capacity);
}

// Works in place because sample i is read from i * reduction onwards, so a write never reaches
// input still to be read.
void Analyzer::mixToMono (float* x) const
{
    for (int i = 0; i < blockSize; ++i)
    {
        const auto* f = x + (size_t) i * (size_t) reduction;
        if (reduction == 2)
            x[i] = (f[0] + f[1]) / 2.0f;
        else if (reduction == 4)
            x[i] = (f[0] + f[1] + f[2] + f[3]) / 4.0f;
        else
            x[i] = (f[0] + f[1] + f[4] + f[5]) / 4.0f;
    }
}

void Analyzer::feed (float* interleaved)
{
    if (! valid || consumed + blockSize > capacity)
        return;
    mixToMono (interleaved);
    for (auto* detector : { fine.get(), coarse.get() })
        for (int i = 0; i + detector->getHop() <= blockSize; i += detector->getHop())
            detector->processHop (interleaved + i);
    consumed += blockSize;
}

// Scores each tempo by the histogram values at multiples of its beat. At 44100 Hz, 120 BPM is a
// beat of 172.27 fine frames, read at lag 172 there and 86 in the coarse histogram, whose frames
// are twice as long. Kind 1 favours short lags and includes their neighbours; kind 2 uses only the
// later half, where a small tempo error has grown into a visible shift.
Analyzer::Search Analyzer::searchTempo (double from, double to, double step, int kind) const
{
    Search s { 60.0, 0.0, 1e99 };
    const auto n = fine->getNumFrames();
    for (double t = from; t < to; t += step)
    {
        const auto beat = 60.0 / t * frameRate;
        double total = 0.0, sum = 0.0;
        int count = 0;
        for (double m = beat; kind == 1 ? m < std::min (n, maxCoarseLag) : m < n; m += beat)
        {
            if (kind == 1)
            {
                total += (fine->histogramAt (r (m) - 1) + fine->histogramAt (r (m)) + fine->histogramAt (r (m) + 1)) / m;
                sum += (coarse->histogramAt (r (m / 2) - 1) + coarse->histogramAt (r (m / 2)) + coarse->histogramAt (r (m / 2) + 1)) / m;
            }
            else if (m > n / 2.0)
            {
                total += m * fine->histogramAt (r (m));
                sum += m * coarse->histogramAt (r (m / 2));
            }
            else
                continue;
            ++count;
        }
        if (count == 0)
            continue;
        // A product, so a tempo needs support from both detectors.
        const auto score = (sum / count) * (total / count);
        s.lowest = std::min (s.lowest, score);
        if (score > s.bestScore)
            s.best = t, s.bestScore = score;
    }
    return s;
}

double Analyzer::compute()
{
    if (! valid)
        return 0.0;
    fine->buildHistogram();
    coarse->buildHistogram();

    const auto wide = searchTempo (12.5, 600.0, 0.1, 1);
    if (! (wide.bestScore > 0.0))
        return 0.0;   // no onset pairs: silence or noise floor, no tempo to report

    // The step grows with the tempo: at 120 BPM it is 0.0004, about 1000 steps over the 0.4 BPM
    // range.
    const auto narrow = searchTempo (wide.best - 0.2, wide.best + 0.2, wide.best * 0.0005 / 150.0, 2);
    // The best score must be some 32 times the lowest; the 0.001 avoids dividing by zero.
    // Otherwise the coarse winner stands.
    const bool confident = std::log10 ((narrow.bestScore + 0.001) / (narrow.lowest + 0.001)) >= minimumConfidence;
    return reportedTempo (confident ? narrow.best : wide.best);
}

// The result lies inside the range when high is at least twice low; low must be above 0.
double Analyzer::foldTempo (double x, double low, double high)
{
    if (! (x > 0.0))
        return 0.0;
    while (x < low)
        x *= 2.0;
    while (x >= high)
        x /= 2.0;
    return x;
}

// 140 stays as it is, while 174 is too high for the upper fold and becomes 87.
double Analyzer::reportedTempo (double tempo)
{
    const auto upper = foldTempo (tempo, 100.0, 200.0);
    return upper >= 85.0 && upper < 170.0 ? upper : foldTempo (tempo, 50.0, 100.0);
}

} // namespace bpm
