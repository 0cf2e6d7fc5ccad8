#include "fx/audio/AnalysisBuffer.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace
{

/** Feeds blocks of a sine (left) and the sample numbers (right), as an audio thread would. */
struct Feeder
{
    juce::AudioBuffer<float> block { 2, 256 };
    audio::ProcessBuffer<float> view;
    int sample = 0;

    void push (audio::AnalysisBuffer& analysis, int blocks, float amplitude = 0.5f);
};

void Feeder::push (audio::AnalysisBuffer& analysis, int blocks, float amplitude)
{
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < 256; ++i, ++sample)
        {
            // Bin 64 of the 2048-point transform: 64 cycles per 2048 samples.
            block.setSample (0, i, amplitude * (float) std::sin (2.0 * 3.14159265358979 * 64.0 * sample / 2048.0));
            block.setSample (1, i, (float) sample);
        }
        view.view (block);
        analysis.pushInput (view);
        analysis.analyse();
    }
}

TEST (AnalysisBuffer, PublishesTheNewestWaveformAndSpectrum)
{
    audio::AnalysisBuffer analysis;
    analysis.prepare (48000.0, 256);
    std::vector<float> spectrum (1024, 0.0f), wave (8, -1.0f);
    EXPECT_EQ (analysis.readLatest (wave.data(), 8, 1), 0) << "nothing analysed yet";
    EXPECT_EQ (wave[0], 0.0f);

    Feeder feeder;
    feeder.push (analysis, 20);
    const auto sample = feeder.sample;
    EXPECT_EQ (analysis.readLatest (wave.data(), 8, 1), 8);
    EXPECT_EQ (wave[7], (float) (sample - 1));
    EXPECT_EQ (wave[0], (float) (sample - 8));
    EXPECT_EQ (analysis.getSmoothedSpectrum (spectrum.data(), 1024, 0.0f), 1024);
    EXPECT_EQ (std::max_element (spectrum.begin(), spectrum.end()) - spectrum.begin(), 64);
    EXPECT_NEAR (spectrum[64], 0.5f * 1024.0f, 1.0f);

    // Smoothing: half of the old value and half of the new.
    std::fill (spectrum.begin(), spectrum.end(), 100.0f);
    analysis.getSmoothedSpectrum (spectrum.data(), 1024, 0.5f);
    EXPECT_NEAR (spectrum[64], 50.0f + 256.0f, 1.0f);
    EXPECT_NEAR (spectrum[300], 50.0f, 1.0f);

    // A spectrum that overflowed to infinity reads as silence.
    feeder.push (analysis, 16, 3.0e38f);
    analysis.getSmoothedSpectrum (spectrum.data(), 1024, 0.5f);
    EXPECT_TRUE (std::all_of (spectrum.begin(), spectrum.end(), [] (float v) { return v == 0.0f; }));
    analysis.release();
}

TEST (AnalysisBuffer, TheVideoThreadReadsWhileTheAudioThreadPublishes)
{
    audio::AnalysisBuffer analysis;
    analysis.prepare (48000.0, 256);
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, reads { 0 };
    std::thread video ([&] {
        std::vector<float> wave (512);
        while (! done.load())
        {
            // Right channel: consecutive sample numbers, so a torn snapshot shows as a gap.
            if (analysis.readLatest (wave.data(), 512, 1) == 512)
            {
                for (int i = 1; i < 512; ++i)
                    torn += wave[(size_t) i] != wave[(size_t) i - 1] + 1.0f ? 1 : 0;
                ++reads;
            }
        }
    });
    Feeder feeder;
    test_support::AllocationGuard::resetViolations();
    {
        test_support::AllocationGuard::ScopedRealTimeSection realTime;
        feeder.push (analysis, 2000);
    }
    // Keep publishing until the reader has seen some snapshots.
    while (reads.load() < 10)
        feeder.push (analysis, 1);
    done.store (true);
    video.join();
    EXPECT_EQ (torn.load(), 0);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
    analysis.release();
}

} // namespace
