/*
 * Hands audio snapshots from a writing thread to a reading thread without a lock. pushInput fills
 * a ring, analyse copies its newest frames and their spectrum into a slot, and the read methods
 * use the slot published last. Three slots change hands by atomic exchange, so the two sides don't
 * touch the same one; this holds for one writer and one reader. prepare resets the slots and must
 * not overlap with either.
 */
#include "fx/audio/AnalysisBuffer.h"

#include "fx/vsp/Vsp.h"

#include <algorithm>
#include <cmath>

namespace audio
{

namespace analysis_buffer
{
constexpr double ringSeconds = 12.8;
} // namespace analysis_buffer

void AnalysisBuffer::prepare (double sampleRate, int maximumBlockSize)
{
    // At 48000 Hz this gives 614400 frames; low rates still get room for a whole snapshot and a
    // whole block.
    const auto capacity = juce::jmax (snapshotLength, maximumBlockSize, (int) (sampleRate * analysis_buffer::ringSeconds));
    ring.setSize (numChannels, capacity);
    latest.setSize (numChannels, snapshotLength);
    fft = std::make_unique<vsp::RealFft> (fftSize);
    for (auto& snapshot : snapshots)
    {
        for (auto& channel : snapshot.waveform)
            channel.assign (snapshotLength, 0.0f);
        snapshot.spectrum.assign (numBins, 0.0f);
        snapshot.frames = 0;
    }
    // The three indices must differ. Slot 0 is published without the fresh bit, so a reader stays
    // on the silent slot 2 until the first analyse.
    published.store (0);
    writeSlot = 1;
    readSlot = 2;
}

void AnalysisBuffer::release()
{
    ring.release();
    fft.reset();
}

void AnalysisBuffer::pushInput (const ProcessBuffer<float>& block) noexcept
{
    ring.write (block, block.getNumSamples());
}

void AnalysisBuffer::analyse() noexcept
{
    if (fft == nullptr || ring.getNumFrames() < fftSize)
        return;
    auto& snapshot = snapshots[(size_t) writeSlot];
    const auto frames = ring.readLatest (latest, snapshotLength);
    for (int c = 0; c < numChannels; ++c)
        vsp::copyFloat (snapshot.waveform[(size_t) c].data(), latest.getReadPointer (c), (std::size_t) frames);
    snapshot.frames = frames;
    // The spectrum covers the first channel's last fftSize frames, so snapshotLength must not be
    // smaller than fftSize.
    fft->magnitudes (latest.getReadPointer (0, frames - fftSize), snapshot.spectrum.data(), numBins);
    // Hand the filled slot over and take back whichever slot was published before.
    writeSlot = published.exchange (writeSlot | freshBit, std::memory_order_acq_rel) & slotMask;
}

const AnalysisBuffer::Snapshot& AnalysisBuffer::takeLatest() noexcept
{
    // Without this check a second read would swap an older slot back in. After the first analyse
    // publishes slot 1, the reader takes 1 and leaves 2, unmarked, for the writer.
    if ((published.load (std::memory_order_relaxed) & freshBit) != 0)
        readSlot = published.exchange (readSlot, std::memory_order_acq_rel) & slotMask;
    return snapshots[(size_t) readSlot];
}

int AnalysisBuffer::readLatest (float* out, int n, int channel) noexcept
{
    if (out == nullptr || n <= 0)
        return 0;
    const auto& snapshot = takeLatest();
    const auto m = juce::isPositiveAndBelow (channel, numChannels) ? juce::jmin (n, snapshot.frames) : 0;
    // With 500 frames held, n = 200 copies frames 300 to 499, while n = 800 copies all 500 and
    // zeroes the last 300.
    if (m > 0)
        vsp::copyFloat (out, snapshot.waveform[(size_t) channel].data() + (snapshot.frames - m), (std::size_t) m);
    vsp::zeroFloat (out + m, (std::size_t) (n - m));
    return m;
}

int AnalysisBuffer::getSmoothedSpectrum (float* out, int n, float factor) noexcept
{
    const auto& snapshot = takeLatest();
    const auto b = (std::size_t) juce::jlimit (0, numBins, n);
    if (out == nullptr || b == 0 || snapshot.spectrum.empty())
        return numBins;
    // Here the old contents of out are not read, so a first call may pass an uninitialised buffer.
    if (factor == 0.0f)
    {
        vsp::copyFloat (out, snapshot.spectrum.data(), b);
        return numBins;
    }
    // Otherwise out must hold the previous result: with factor 0.75, an old 4 and a new 8 give 5.
    vsp::scaleFloatInPlace (out, factor, b);
    vsp::addScaledFloat (out, snapshot.spectrum.data(), 1.0f - factor, b);
    // An overflowed transform gives infinities, and infinities minus each other NaN: either
    // would stay in the smoothed copy for good.
    if (! std::all_of (out, out + b, [] (float v) { return std::isfinite (v); }))
        vsp::zeroFloat (out, b);
    return numBins;
}

} // namespace audio
