/*
 * Runs the tempo analyzer on generated click tracks and on silence, and checks its capacity, its
 * accepted sample rates, the folding of tempos and the FFT. The signal tests go through analyse(),
 * which sizes the analyzer from bufferLength(), feeds it consecutive buffers and returns the
 * computed tempo.
 */
#include "engine/tempo/bpm/Analyzer.h"
#include "engine/tempo/bpm/ComplexFft.h"
#include "ClickTrack.h"

#include <gtest/gtest.h>

#include <cmath>

using bpm::Analyzer;

namespace tempo_analyzer_test
{

/** The detector's capture buffer length in frames at a rate: half of ten seconds' 8192 blocks. */
int bufferLength (double rate)
{
    // The cast drops the fraction before one block is added: at 44100 Hz, 441000 / 8192 gives 53,
    // so 54 × 8192 / 2 = 221184 frames, about five seconds.
    return (1 + (int) (10.0 * rate / 8192.0)) * 8192 / 2;
}

/** An analyzer sized as the detector sizes it, fed `buffers` whole buffers of the signal. */
double analyse (double rate, int buffers, double bpm)
{
    const auto length = bufferLength (rate);
    // Sizes count interleaved stereo samples: a buffer is 2 * length of them, and 6 * length holds
    // three buffers.
    Analyzer analyzer (6 * length, (int) rate, 2 * length, 1);
    EXPECT_TRUE (analyzer.isValid());
    for (int b = 0; b < buffers; ++b)
    {
        // Each buffer starts at frame b * length, so the clicks continue without a jump from one
        // buffer to the next.
        auto block = bpm > 0.0 ? click_track::interleaved (rate, bpm, (long) b * length, length)
                               : std::vector<float> ((size_t) length * 2, 0.0f);
        analyzer.feed (block.data());
    }
    return analyzer.compute();
}

} // namespace tempo_analyzer_test

using namespace tempo_analyzer_test;

TEST (TempoAnalyzer, FindsTheTempoOfClickTracks)
{
    struct Case
    {
        double rate, bpm, reported;
    };
    // 174 folds to 87: the reported range is [85, 170).
    for (const auto& c : { Case { 44100, 90, 90 }, Case { 44100, 120, 120 }, Case { 44100, 174, 87 },
                           Case { 48000, 120, 120 }, Case { 96000, 120, 120 }, Case { 22050, 90, 90 } })
        EXPECT_NEAR (analyse (c.rate, 2, c.bpm), c.reported, 0.25) << c.bpm << " BPM at " << c.rate;
}

TEST (TempoAnalyzer, SilenceHasNoTempo)
{
    // Exactly 0.0 is the result for no tempo, hence no tolerance.
    EXPECT_EQ (analyse (44100, 2, 0.0), 0.0);
}

// Three whole buffers fit (the analyzer that has seen the most buffers), a fourth is refused.
TEST (TempoAnalyzer, FeedsBeyondTheCapacityAreIgnored)
{
    EXPECT_NEAR (analyse (44100, 3, 120), 120, 0.25);
    EXPECT_NEAR (analyse (44100, 5, 120), 120, 0.25);
}

TEST (TempoAnalyzer, ValidOnlyFrom22050Hz)
{
    for (const auto& [rate, valid] : { std::pair { 16000, false }, std::pair { 22050, true },
                                       std::pair { 44100, true }, std::pair { 96000, true } })
    {
        // The sizes scale with the rate as in analyse(). No rate between 16000 and 22050 is tried
        // here.
        const auto length = bufferLength (rate);
        EXPECT_EQ (Analyzer (6 * length, rate, 2 * length, 1).isValid(), valid) << rate;
    }
}

TEST (TempoAnalyzer, FoldsIntoTheReportedRange)
{
    for (const auto& [tempo, reported] : { std::pair { 130.0, 130.0 }, std::pair { 65.0, 130.0 },
                                           std::pair { 260.0, 130.0 }, std::pair { 174.0, 87.0 },
                                           std::pair { 0.0, 0.0 }, std::pair { -5.0, 0.0 } })
        EXPECT_DOUBLE_EQ (Analyzer::reportedTempo (tempo), reported) << tempo;
}

TEST (TempoAnalyzer, ComplexFftGivesUnscaledMagnitudes)
{
    constexpr int n = 2048;
    std::vector<float> sine (n), spectrum (n / 2);
    // Exactly 64 whole cycles fit into the 2048 samples, so the energy falls into bin 64 and bin
    // 10 stays near zero. An unscaled transform gives a unit sine the magnitude n / 2 = 1024.
    for (int i = 0; i < n; ++i)
        sine[(size_t) i] = (float) std::sin (2.0 * M_PI * 64.0 * i / n);
    bpm::ComplexFft fft (n);
    fft.magnitudeSpectrum (sine.data(), spectrum.data());
    EXPECT_NEAR (spectrum[64], n / 2.0, 1.0);
    EXPECT_NEAR (spectrum[10], 0.0, 0.01);
}
