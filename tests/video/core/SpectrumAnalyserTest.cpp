/*
 * Feeds samples to an AudioCapture and checks the band levels a SpectrumAnalyser makes of them.
 * The analyser carries its bands from one call to the next, so in the first test the expected
 * values depend on the pushes and calls before them. The last test leaves the signal alone and, in
 * child processes, constructs analysers while other threads construct bpm::RealFft objects.
 */
#include "engine/audio/AudioCapture.h"
#include "engine/tempo/bpm/RealFft.h"
#include "video/core/SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <vector>

namespace video_test
{
namespace spectrum_analyser_test
{

using marlowfen_engine::AudioCapture;
using marlowfen_engine_video::SpectrumAnalyser;

/** A sine whose frequency falls exactly on band `band`, `count` samples long. */
std::vector<float> sine (int band, float amplitude, int count)
{
    std::vector<float> samples ((size_t) count);
    // The phase grows by band / fftSize of a turn per sample, so band 64 makes exactly 64 turns in
    // fftSize samples and its peak lies on a band, not between two.
    for (int i = 0; i < count; ++i)
        samples[(size_t) i] = amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * (float) band * (float) i / SpectrumAnalyser::fftSize);
    return samples;
}

TEST (SpectrumAnalyser, ASineShowsAsItsAmplitudeInItsBandAndSmoothingEasesTheChange)
{
    AudioCapture capture;
    SpectrumAnalyser analyser;
    // Filled with -1 so that a band left unwritten cannot pass for a silent 0.
    std::vector<float> bands (SpectrumAnalyser::numBands, -1.0f);
    EXPECT_EQ (1024, analyser.analyse (capture, bands.data(), (int) bands.size(), 0.0f));
    EXPECT_TRUE (std::all_of (bands.begin(), bands.end(), [] (float x) { return x == 0.0f; })) << "nothing heard yet";

    const auto tone = sine (64, 0.5f, 3000);
    capture.push (tone.data(), (int) tone.size());
    analyser.analyse (capture, bands.data(), (int) bands.size(), 0.0f);
    EXPECT_NEAR (0.5f, bands[64], 0.02f);
    EXPECT_LT (bands[200], 0.01f);
    EXPECT_EQ (64, std::max_element (bands.begin(), bands.end()) - bands.begin());

    // Silence with smoothing 0.5 halves the band each frame; NaN smoothing is none.
    const std::vector<float> silence (SpectrumAnalyser::fftSize, 0.0f);
    // A whole transform's length of silence displaces the tone, so the new level is 0 and the
    // smoothed one is 0.5 * 0.5 + 0.5 * 0 = 0.25.
    capture.push (silence.data(), (int) silence.size());
    analyser.analyse (capture, bands.data(), (int) bands.size(), 0.5f);
    EXPECT_NEAR (0.25f, bands[64], 0.01f);
    analyser.analyse (capture, bands.data(), (int) bands.size(), std::nanf (""));
    EXPECT_EQ (0.0f, bands[64]);
}

TEST (SpectrumAnalyser, HostileSamplesAndCountsStayWithinTheBands)
{
    AudioCapture capture;
    SpectrumAnalyser analyser;
    std::vector<float> samples (100, std::nanf (""));
    samples[50] = INFINITY;
    capture.push (samples.data(), (int) samples.size());
    // Eight places more than there are bands, so a write running on to the end would overwrite the
    // last -1.
    std::vector<float> bands (SpectrumAnalyser::numBands + 8, -1.0f);
    EXPECT_EQ (1024, analyser.analyse (capture, bands.data(), (int) bands.size(), 2.0f));
    EXPECT_TRUE (std::all_of (bands.begin(), bands.begin() + SpectrumAnalyser::numBands, [] (float x) { return x == 0.0f; }));
    EXPECT_EQ (-1.0f, bands.back()) << "no more than 1024 bands written";
    // The answer is not the number of bands written: a null buffer or a negative count still gets
    // 1024.
    EXPECT_EQ (1024, analyser.analyse (capture, nullptr, 512, 0.0f));
    EXPECT_EQ (1024, analyser.analyse (capture, bands.data(), -5, 0.0f));
}

TEST (SpectrumAnalyser, MadeWhileTheTempoDetectorPlansItsTransformsInAFreshProcess)
{
    // The transform library's planner is the process's: the first analyser used to switch it to
    // thread-safe planning while a tempo detector on another thread was planning under a lock
    // of its own, and the two crashed in the planner. A fresh process has not switched yet.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style starts the test program anew for each EXPECT_EXIT, so no round inherits
    // a switched planner. The clash depends on timing, hence the repeats.
    for (int process = 0; process < 20; ++process)
        EXPECT_EXIT (
            {
                std::atomic<bool> stop { false };
                std::atomic<int> planned { 0 };
                std::vector<std::thread> detectors;
                for (int i = 0; i < 3; ++i)
                    detectors.emplace_back ([&] {
                        // The main thread waits for ten finished transforms before it makes its
                        // analysers, so detectors are already at work by then, and they go on
                        // until stop is set.
                        while (! stop.load())
                        {
                            bpm::RealFft fft (256);
                            planned.fetch_add (1);
                        }
                    });
                while (planned.load() < 10)
                    std::this_thread::yield();
                for (int i = 0; i < 5; ++i)
                    SpectrumAnalyser analyser;
                stop.store (true);
                for (auto& detector : detectors)
                    detector.join();
                std::exit (0);
            },
            testing::ExitedWithCode (0), "")
            << "process " << process;
}

} // namespace spectrum_analyser_test
} // namespace video_test
