/*
 * Turns each hop into a detection value from its spectrum, lets the peak picker mark onsets, and
 * stores one flag and one strength a frame. buildHistogram() later pairs the strong onsets and
 * adds up their strengths at the lag between them, so regular beats pile up at their period and
 * its multiples.
 */
#include "engine/tempo/bpm/OnsetDetector.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bpm
{

namespace onset_detector
{
constexpr float minimumLevel = 0.005f;
constexpr int maxCandidates = 20000, strongest = 1000, minimumLag = 20;
constexpr double maxLagWeight = 30.0;

struct Candidate
{
    int frame;
    float before, at, after;
};
} // namespace onset_detector

using namespace onset_detector;

// The slack leaves room for the histogram's writes up to two lags beyond a pair's own.
OnsetDetector::OnsetDetector (int h, int k, int capacity)
    : hop (h), kind (k), capacityFrames (capacity / h),
      onsets ((size_t) (capacityFrames + slack)), strengths ((size_t) (capacityFrames + slack)),
      histogram ((size_t) (capacityFrames + slack)), magnitudes ((size_t) h), spectrum (h)
{
}

float OnsetDetector::detectionValue() const
{
    float value = 0.0f;
    if (kind == 1)
    {
        for (int k = 0; k < hop; ++k)
            value += (float) (k + 1) * magnitudes[(size_t) k];
        return value;
    }
    // The weight falls from 25 at the lowest bin to 1, and the fourth power lets strong bass bins
    // outweigh many weak ones.
    for (int k = 0; k < 25; ++k)
        value += std::pow ((float) (25 - k) * magnitudes[(size_t) k] / 350.0f, 4.0f);
    return value;
}

void OnsetDetector::processHop (const float* x)
{
    if (frames >= capacityFrames)
        return;

    // Every fourth sample is enough for a mean level, which keeps peaks in near silence from
    // counting as onsets.
    float level = 0.0f;
    for (int i = 0; i < hop; i += 4)
        level += std::abs (x[i]);
    level /= (float) (hop / 4);

    spectrum.process (x, magnitudes.data());
    // The picker answers some frames late, but by the same amount each time, so the lags between
    // onsets are unaffected.
    const auto result = picker.step (detectionValue());
    onsets[(size_t) frames] = result.peak && level > minimumLevel ? 1 : 0;
    strengths[(size_t) frames] = std::max (result.strength, 0.0f);
    ++frames;
}

double OnsetDetector::histogramAt (int lag) const noexcept
{
    // The tempo search may ask for lags past the end; they add nothing.
    return lag >= 0 && lag < (int) histogram.size() ? histogram[(size_t) lag] : 0.0;
}

void OnsetDetector::buildHistogram()
{
    // Starts from zero, so a repeated call does not count pairs twice.
    std::fill (histogram.begin(), histogram.end(), 0.0);
    const auto n = frames;
    const auto strengthAt = [this, n] (int f) { return f >= 0 && f < n ? strengths[(size_t) f] : 0.0f; };

    std::vector<Candidate> candidates;
    for (int f = 0; f < n && (int) candidates.size() < maxCandidates; ++f)
        if (onsets[(size_t) f] != 0)
            candidates.push_back ({ f, strengthAt (f - 1), strengthAt (f), strengthAt (f + 1) });

    // Pairing grows with the square of the count: 1000 onsets already make about 500,000 pairs.
    // The threshold is the 1001st strongest level, and ties with it pass too.
    float threshold = 0.0f;
    if ((int) candidates.size() > strongest)
    {
        std::vector<float> levels;
        for (const auto& c : candidates)
            levels.push_back (c.at);
        std::nth_element (levels.begin(), levels.begin() + strongest, levels.end(), std::greater<float>());
        threshold = levels[(size_t) strongest];
    }
    std::vector<Candidate> strong;
    for (const auto& c : candidates)
        if (c.at >= threshold)
            strong.push_back (c);

    auto& h = histogram;
    for (size_t i = 0; i < strong.size(); ++i)
        for (size_t j = i + 1; j < strong.size(); ++j)
        {
            const auto& p = strong[i];
            const auto& q = strong[j];
            const auto lag = (size_t) (q.frame - p.frame);
            if ((int) lag <= minimumLag)
                continue;
            // Correlates the three strengths around each onset. With p at frame 100 and q at 272
            // the lag is 172; q.before at 271 and p.after at 101 are 170 apart, hence lag - 2. The
            // minimum lag keeps these indices above zero.
            h[lag - 2] += q.before * p.after;
            h[lag - 1] += q.before * p.at + p.after * q.at;
            h[lag] += p.at * q.at + q.before * p.before + q.after * p.after;
            h[lag + 1] += q.after * p.at + p.before * q.at;
            h[lag + 2] += q.after * p.before;
        }

    // Long lags have fewer possible pairs, so they are scaled up: twice at half the length, at
    // most 30 times near the end.
    for (int i = 0; i < n; ++i)
        h[(size_t) i] *= std::min (maxLagWeight, (double) n / (n - i));
}

} // namespace bpm
