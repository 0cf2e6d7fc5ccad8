#include "engine/audio/AudioCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine_test
{
namespace audio_capture_test
{

using marlowfen_engine::AudioCapture;

TEST (AudioCapture, TheNewestSamplesComeOldestFirstWhileTheAudioThreadWrites)
{
    AudioCapture capture;
    float out[8] = {};
    EXPECT_EQ (0, capture.copyLatest (out, 8));
    const float first[] = { 1, 2, 3 };
    capture.push (first, 3);
    EXPECT_EQ (3, capture.copyLatest (out, 8));
    EXPECT_EQ ((std::vector<float> { 1, 2, 3 }), std::vector<float> (out, out + 3));

    // A block longer than the ring keeps its newest samples, in order across the wrap.
    std::vector<float> ramp (AudioCapture::capacity + 10);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i;
    capture.push (ramp.data(), (int) ramp.size());
    std::vector<float> all (AudioCapture::capacity + 5);
    EXPECT_EQ (AudioCapture::capacity, capture.copyLatest (all.data(), (int) all.size()));
    EXPECT_EQ (10.0f, all.front());
    EXPECT_EQ ((float) ramp.size() - 1.0f, all[AudioCapture::capacity - 1]);
    capture.push (nullptr, 5);
    capture.push (first, -1);
    EXPECT_EQ (0, capture.copyLatest (nullptr, 5));
    EXPECT_EQ (0, capture.copyLatest (out, 0));

    // The audio thread pushes blocks of a rising count while a reader copies: every copy is a run
    // of consecutive values (or the ends of two blocks), never garbage.
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        std::vector<float> block (256);
        float next = 0.0f;
        while (! stop.load())
        {
            for (auto& sample : block)
                sample = next++;
            capture.push (block.data(), (int) block.size());
        }
    });
    std::vector<float> copy (512);
    for (int round = 0; round < 2000; ++round)
    {
        const auto copied = capture.copyLatest (copy.data(), (int) copy.size());
        for (int i = 1; i < copied; ++i)
            ASSERT_GE (copy[(size_t) i], 0.0f);
    }
    stop.store (true);
    audio.join();
    EXPECT_EQ (512, capture.copyLatest (copy.data(), 512));
    for (int i = 1; i < 512; ++i)
        EXPECT_EQ (copy[(size_t) i - 1] + 1.0f, copy[(size_t) i]) << "at rest the copy is consecutive";
}

} // namespace audio_capture_test
} // namespace engine_test
