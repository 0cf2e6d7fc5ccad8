#pragma once

#include "fx/audio/RingBuffer.h"
#include "fx/vsp/RealFft.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace audio
{

/** Keeps the latest seconds of a stereo signal and its spectrum for audio-reactive pictures. The
    audio thread pushes blocks and analyses; each analysis publishes a snapshot (the newest
    waveform and the spectrum of the newest 2048 samples of channel 0) through a lock-free triple
    buffer, which one reader thread (the video thread) takes without waiting and without ever
    seeing a half-written snapshot. prepare and release: while neither side runs. */
class AnalysisBuffer
{
public:
    static constexpr int fftSize = 2048, numBins = fftSize / 2, snapshotLength = 4096, numChannels = 2;

    void prepare (double sampleRate, int maximumBlockSize);
    void release();

    /** Audio thread. */
    void pushInput (const ProcessBuffer<float>& block) noexcept;
    /** Audio thread: publishes a snapshot once at least fftSize samples are held. */
    void analyse() noexcept;

    /** Reader thread: the newest n samples of a channel of the latest snapshot (at most
        snapshotLength), oldest first; the rest of out is zeroed. Returns how many were there. */
    int readLatest (float* out, int n, int channel) noexcept;
    /** Reader thread: out = factor × out + (1 − factor) × spectrum over min(n, 1024) values
        (factor 0: the spectrum itself); a result holding an infinity or NaN becomes zeros. Returns 1024. */
    int getSmoothedSpectrum (float* out, int n, float factor) noexcept;

private:
    struct Snapshot
    {
        std::array<std::vector<float>, numChannels> waveform;
        std::vector<float> spectrum;
        int frames = 0;
    };

    RingBuffer<float> ring;
    juce::AudioBuffer<float> latest;
    std::unique_ptr<vsp::RealFft> fft;
    std::array<Snapshot, 3> snapshots;
    /** The published slot, with freshBit set while the reader has not taken it. */
    std::atomic<int> published { 0 };
    int writeSlot = 1, readSlot = 2;
    static constexpr int freshBit = 4, slotMask = 3;

    const Snapshot& takeLatest() noexcept;
};

} // namespace audio
