#pragma once

#include "engine/tempo/LiveBpmDetectorListener.h"
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/OmbraAudioProcessor.h"

#include <array>
#include <atomic>

namespace marlowfen_engine
{

/** Finds the tempo of the audio input. The audio thread copies the input into capture buffers of
    about five seconds; its own thread analyses each full one with the two most recent, and about
    every five seconds a tempo reaches the listener on the message thread. Silence gives none.

    The audio thread hands full buffers over through one atomic slot (three buffers, so neither
    side ever touches a buffer the other one holds) and never waits for the analysis: a buffer
    the thread has not taken by the next hand-over is overwritten by newer input. */
class LiveBpmDetector : public ombra::OmbraAudioProcessor,
                        private juce::Thread,
                        private juce::MessageListener
{
public:
    explicit LiveBpmDetector (LiveBpmDetectorListener& listener);
    ~LiveBpmDetector() override;

    /** Allocates the capture buffers and starts the analysis. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    /** Stops the analysis and frees the buffers. */
    void releaseResources() override;
    /** Captures channels 0 and 1 of the input. Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    int getBufferLength() const noexcept { return bufferLength; }
    /** Capture buffers the analysis has taken so far. Any thread. */
    int getBuffersAnalysed() const noexcept { return buffersAnalysed.load(); }
    /** False once the analysis has ended: released, or given up at a rate it cannot analyse. Any thread. */
    bool isAnalysing() const { return isThreadRunning(); }
    /** Full capture buffers handed over to the analysis so far. Audio thread. */
    int getBuffersCaptured() const noexcept { return buffersCaptured; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    static constexpr int numBuffers = 3;
    static constexpr int fresh = 4;   // in handOff: the buffer there is full and not yet taken

    LiveBpmDetectorListener& listener;
    double sampleRate = 44100.0;
    int blockSize = 512, captureLength = 0, bufferLength = 0;

    std::array<ombra::AlignedAudioBuffer, numBuffers> buffers;
    int captureIndex = 0, captureFill = 0, buffersCaptured = 0;   // audio thread
    std::atomic<int> handOff { 1 };          // buffer index, with `fresh` when full
    int analysisIndex = 2;                   // analysis thread
    std::atomic<int> buffersAnalysed { 0 };

    void run() override;
    void handleMessage (const juce::Message& message) override;
    void stopAnalysis (int timeoutMs);
    void handOver();
    /** Analysis thread: the newest full buffer, or null when none came since the last one. */
    const juce::AudioBuffer<float>* takeFullBuffer();
};

} // namespace marlowfen_engine
