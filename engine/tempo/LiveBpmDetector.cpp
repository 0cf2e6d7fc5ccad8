/*
 * Captures stereo input on the audio thread and estimates its tempo on a thread of its own.
 * processBlock fills one buffer and handOver trades it through the atomic handOff slot; run polls
 * that slot, feeds each buffer to two staggered analyzers and posts a tempo above zero, which
 * handleMessage passes to the listener. prepareToPlay must come first, as capture does nothing
 * while bufferLength is 0.
 */
#include "engine/tempo/LiveBpmDetector.h"

#include "engine/tempo/bpm/Analyzer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace marlowfen_engine
{

namespace live_bpm_detector
{
constexpr int captureGranule = 8192;
// How long the analysis sleeps between looks for a full buffer: the audio thread hands them
// over without waking it, so the real-time side makes no system call.
constexpr int pollMs = 50;
// Generous: JUCE kills a thread that outlives the wait, which must never happen mid-analysis.
constexpr int stopTimeoutMs = 10000;

struct TempoMessage : juce::Message
{
    explicit TempoMessage (double t) : bpm (t) {}
    const double bpm;
};
} // namespace live_bpm_detector

using namespace live_bpm_detector;

LiveBpmDetector::LiveBpmDetector (LiveBpmDetectorListener& l)
    : ombra::OmbraAudioProcessor ("LiveBpmDetector", 2, 2), juce::Thread ("LiveBpmDetector"), listener (l)
{
    ++liveInstances;
}

LiveBpmDetector::~LiveBpmDetector()
{
    stopAnalysis (stopTimeoutMs);
    --liveInstances;
}

void LiveBpmDetector::stopAnalysis (int timeoutMs)
{
    signalThreadShouldExit();
    notify();
    stopThread (timeoutMs);
}

void LiveBpmDetector::prepareToPlay (double rate, int maximumBlockSize)
{
    // The thread must have ended before the buffers are resized and the indices reset, since it
    // uses both.
    stopAnalysis (stopTimeoutMs);
    sampleRate = rate;
    blockSize = maximumBlockSize;
    // Whole granules, more than ten seconds; half of that is one buffer. At 44100 Hz, 441000 /
    // 8192 gives 53, so 54 granules or 442368 frames, and bufferLength is 221184, about 5.02 s.
    captureLength = (1 + (int) (10.0 * rate / captureGranule)) * captureGranule;
    bufferLength = captureLength / 2;
    for (auto& b : buffers)
        b.setSize (2, bufferLength);
    // Capture, slot and analysis start with buffers 0, 1 and 2; each later exchange keeps the
    // three indices distinct.
    captureIndex = 0;
    captureFill = 0;
    handOff.store (1);
    analysisIndex = 2;
    startThread();
}

void LiveBpmDetector::releaseResources()
{
    stopAnalysis (stopTimeoutMs);
    bufferLength = 0;
    captureFill = 0;
    for (auto& b : buffers)
        b.setSize (0, 0);
}

void LiveBpmDetector::handOver()
{
    // With buffer 0 full and 1 in the slot, 4 goes in and 1 comes back. Had the slot held 5,
    // buffer 1 would come back untaken and be overwritten.
    captureIndex = handOff.exchange (captureIndex | fresh) & ~fresh;
    ++buffersCaptured;
}

void LiveBpmDetector::processBlock (juce::AudioBuffer<float>& input, juce::MidiBuffer&)
{
    if (bufferLength <= 0 || input.getNumChannels() < 1)
        return;

    const auto channels = juce::jmin (2, input.getNumChannels());
    auto copyInto = [&] (int from, int count) {
        auto& target = buffers[(size_t) captureIndex].getBuffer();
        for (int ch = 0; ch < 2; ++ch)
            target.copyFrom (ch, captureFill, input, ch % channels, from, count);
        captureFill += count;
    };

    const auto n = input.getNumSamples();
    for (int done = 0; done < n;)
    {
        const auto k = juce::jmin (n - done, bufferLength - captureFill);
        copyInto (done, k);
        done += k;
        if (captureFill == bufferLength)
        {
            handOver();
            captureFill = 0;
        }
    }
}

const juce::AudioBuffer<float>* LiveBpmDetector::takeFullBuffer()
{
    // Without this check the exchange would bring back a stale buffer. While the thread runs,
    // nothing else clears the flag, so it still stands at the exchange, perhaps on a newer buffer.
    if ((handOff.load() & fresh) == 0)
        return nullptr;
    analysisIndex = handOff.exchange (analysisIndex) & ~fresh;
    return &buffers[(size_t) analysisIndex].getBuffer();
}

void LiveBpmDetector::run()
{
    const auto rate = (int) std::lround (sampleRate);
    // Room for three whole buffers: the older analyzer sees three before it is computed once.
    const auto makeAnalyzer = [&] { return std::make_unique<bpm::Analyzer> (6 * bufferLength, rate, 2 * bufferLength, 1); };
    std::array<std::unique_ptr<bpm::Analyzer>, 2> analyzers { makeAnalyzer(), makeAnalyzer() };
    if (! analyzers[0]->isValid())
        return;

    std::vector<float> work ((size_t) bufferLength * 2);
    for (int count = 0; ! threadShouldExit();)
    {
        const auto* full = takeFullBuffer();
        if (full == nullptr)
        {
            wait (pollMs);
            continue;
        }

        // Every analyzer takes the whole buffer; feeding mixes in place, so each gets a fresh copy.
        for (auto& analyzer : analyzers)
        {
            for (int i = 0; i < bufferLength; ++i)
            {
                work[(size_t) i * 2] = full->getSample (0, i);
                work[(size_t) i * 2 + 1] = full->getSample (1, i);
            }
            analyzer->feed (work.data());
        }
        if (count > 0)
        {
            // The analyzers take turns. At count 1 the first has buffers 1 and 2 and is replaced;
            // at count 2 the second has 1 to 3; at count 3 the first has 3 and 4, and so on with
            // two each.
            auto& done = analyzers[(size_t) ((count + 1) % 2)];
            const auto tempo = done->compute();
            done = makeAnalyzer();
            if (tempo > 0.0)
                postMessage (new TempoMessage (tempo));
        }
        ++count;
        ++buffersAnalysed;
    }
}

void LiveBpmDetector::handleMessage (const juce::Message& message)
{
    const auto* tempo = dynamic_cast<const TempoMessage*> (&message);
    // A message can still be queued when the analysis stops or is switched off, hence the checks
    // at delivery.
    if (tempo != nullptr && isThreadRunning() && ! threadShouldExit() && listener.isAudioInputBpmAnalysisActive())
        listener.liveBpmDetected (tempo->bpm);
}

} // namespace marlowfen_engine
