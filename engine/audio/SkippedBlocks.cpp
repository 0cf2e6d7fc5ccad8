/*
 * A ring over buffers allocated in prepare: first is the oldest block's index, count says how many
 * follow it, wrapping past the last buffer, and samplesKept is the sum of their lengths. keep adds
 * at the end and dropOldest removes at the front. Before prepare or after release the ring has no
 * buffers, so keep returns false before its modulo could divide by zero.
 */
#include "engine/audio/SkippedBlocks.h"

#include <cmath>

namespace marlowfen_engine
{

void SkippedBlocks::prepare (int numChannels, int maximumBlockSize, double sampleRate)
{
    channels = juce::jmax (1, numChannels);
    longest = juce::jmax (1, maximumBlockSize);
    const auto span = sampleRate > 0.0 ? std::ceil (keptSeconds * sampleRate / longest) : 0.0;
    // At 48000 Hz, blocks of 256 need 4800 / 256 = 18.75, so 19 buffers; blocks of 1024 need 5,
    // raised to 8.
    blocks.resize ((size_t) juce::jlimit ((double) fewestBlocks, 1.0e4, span));
    for (auto& block : blocks)
        block.setSize (channels, longest);
    first = count = samplesKept = 0;
}

void SkippedBlocks::release()
{
    blocks.clear();
    first = count = samplesKept = 0;
}

bool SkippedBlocks::keep (const juce::AudioBuffer<float>& block) noexcept
{
    const auto length = block.getNumSamples();
    if (count == (int) blocks.size() || length > longest)
        return false;

    auto& kept = blocks[(size_t) ((first + count) % (int) blocks.size())];
    const auto keptChannels = juce::jmin (channels, block.getNumChannels());
    // Within the prepared size: the storage is reused, never reallocated.
    kept.setSize (keptChannels, length, false, false, true);
    for (int ch = 0; ch < keptChannels; ++ch)
        kept.copyFrom (ch, 0, block, ch, 0, length);
    ++count;
    samplesKept += length;
    return true;
}

void SkippedBlocks::dropOldest() noexcept
{
    if (count == 0)
        return;
    samplesKept -= blocks[(size_t) first].getNumSamples();
    first = (first + 1) % (int) blocks.size();
    --count;
}

} // namespace marlowfen_engine
