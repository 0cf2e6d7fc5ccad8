#include "engine/tempo/LiveBpmDetector.h"
#include "ClickTrack.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using marlowfen_engine::LiveBpmDetector;
using marlowfen_engine::LiveBpmDetectorListener;

namespace live_bpm_detector_test
{

struct TempoLog : LiveBpmDetectorListener
{
    std::vector<double> tempi;
    bool active = true;
    void liveBpmDetected (double bpm) override { tempi.push_back (bpm); }
    bool isAudioInputBpmAnalysisActive() const override { return active; }
};

/** A detector fed a signal in device blocks, one capture buffer at a time: after each buffer the
    test waits until the analysis has taken it, so no buffer is overwritten unseen. */
struct DetectorRig
{
    TempoLog log;
    LiveBpmDetector detector { log };
    double rate;
    double bpm;   // 0: silence
    long frame = 0;
    bool secondHalvesOnly = false;   // silence in the first half of every capture buffer

    DetectorRig (double sampleRate, double tempo) : rate (sampleRate), bpm (tempo)
    {
        detector.prepareToPlay (rate, 512);
    }

    void feedBuffer()
    {
        constexpr int block = 512;
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        const auto target = (frame / detector.getBufferLength() + 1) * detector.getBufferLength();
        while (frame < target)
        {
            const auto samples = click_track::interleaved (rate, bpm > 0.0 ? bpm : 1.0e-9, frame, block);
            for (int i = 0; i < block; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, bpm > 0.0 && audible (frame + i) ? samples[(size_t) (i * 2 + ch)] : 0.0f);
            detector.processBlock (buffer, midi);
            frame += block;
        }
    }

    bool audible (long f) const
    {
        return ! secondHalvesOnly || f % detector.getBufferLength() >= detector.getBufferLength() / 2;
    }

    /** Feeds whole buffers until the analysis has taken `count` of them. */
    void feedAndAnalyse (int count)
    {
        for (int b = detector.getBuffersAnalysed(); b < count; ++b)
        {
            feedBuffer();
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return detector.getBuffersAnalysed() > b; }, 120000));
        }
        ASSERT_TRUE (test_support::runPostedMessages());
    }
};

} // namespace live_bpm_detector_test

using namespace live_bpm_detector_test;

TEST (LiveBpmDetector, ReportsClickTrackTempiFromTheSecondBufferOn)
{
    struct Case
    {
        double bpm, reported;
    };
    for (const auto& c : { Case { 90, 90 }, Case { 120, 120 }, Case { 174, 87 } })
    {
        DetectorRig rig (44100.0, c.bpm);
        rig.feedAndAnalyse (1);
        EXPECT_TRUE (rig.log.tempi.empty());
        rig.feedAndAnalyse (3);
        ASSERT_EQ (rig.log.tempi.size(), 2u) << c.bpm;
        for (auto t : rig.log.tempi)
            EXPECT_NEAR (t, c.reported, 0.25) << c.bpm;
    }
}

TEST (LiveBpmDetector, AnalysesTheWholeCaptureBuffer)
{
    DetectorRig rig (48000.0, 120.0);
    rig.secondHalvesOnly = true;
    rig.feedAndAnalyse (3);
    ASSERT_EQ (rig.log.tempi.size(), 2u);
    EXPECT_NEAR (rig.log.tempi.back(), 120.0, 0.25);
}

TEST (LiveBpmDetector, SilenceReportsNothing)
{
    DetectorRig rig (44100.0, 0.0);
    rig.feedAndAnalyse (3);
    EXPECT_TRUE (rig.log.tempi.empty());
}

TEST (LiveBpmDetector, TempoArrivingAfterTheAnalysisIsSwitchedOffIsDropped)
{
    DetectorRig rig (44100.0, 120.0);
    rig.log.active = false;
    rig.feedAndAnalyse (3);
    EXPECT_TRUE (rig.log.tempi.empty());
}

TEST (LiveBpmDetector, NeverReportsBelow22050Hz)
{
    DetectorRig rig (16000.0, 120.0);
    for (int b = 0; b < 3; ++b)
        rig.feedBuffer();
    // The analysis gives up at once: once it has ended, nothing more can come.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! rig.detector.isAnalysing(); }, 20000));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (rig.detector.getBuffersAnalysed(), 0);
    EXPECT_TRUE (rig.log.tempi.empty());
}

// The audio thread hands buffers over faster than the analysis takes them, with odd block sizes
// that straddle the buffer ends; released and destroyed while the analysis may be running.
TEST (LiveBpmDetector, FastCaptureNeverWaitsAndStopsCleanly)
{
    TempoLog log;
    const auto instancesBefore = LiveBpmDetector::liveInstances.load();
    auto detector = std::make_unique<LiveBpmDetector> (log);
    detector->prepareToPlay (22050.0, 1000);
    juce::AudioBuffer<float> block (1, 997);
    juce::MidiBuffer midi;
    for (int i = 0; i < 997; ++i)
        block.setSample (0, i, (i % 97) == 0 ? 0.9f : 0.0f);

    const auto capture = [&] (int blocks) {
        test_support::AllocationGuard::resetViolations();
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int b = 0; b < blocks; ++b)
            detector->processBlock (block, midi);
    };

    capture (2000);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return detector->getBuffersAnalysed() > 0; }, 120000))
        << "the analysis keeps up with some of the buffers";

    detector->releaseResources();
    EXPECT_FALSE (detector->isAnalysing());
    EXPECT_EQ (detector->getBufferLength(), 0);
    capture (1);   // after release: ignored
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);

    detector->prepareToPlay (44100.0, 512);
    const auto analysedBefore = detector->getBuffersAnalysed();
    capture (1000);
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return detector->getBuffersAnalysed() > analysedBefore; }, 120000))
        << "prepared again, the analysis runs again";

    // Destroyed while the analysis may be running and its tempi are on their way.
    detector.reset();
    EXPECT_EQ (LiveBpmDetector::liveInstances.load(), instancesBefore);
    const auto heard = log.tempi.size();
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (log.tempi.size(), heard) << "no tempo reaches the listener after the detector is gone";
}
