/*
 * Cuts the source into blocks of equal size and caches decoded ones in buffers allocated once.
 * Both public reads go through readBlocks, which splits a request at block borders and asks
 * blockFor for each piece; they differ only in whether a missing block is decoded or noted in
 * wantedBlock. loadWantedBlock later decodes the noted block, so a repeated in-memory read can
 * find it. When no buffer is free, takeBuffer evicts the block with the lowest lastUse.
 */
#include "ombra/media/SparseAudioFormatReader.h"

#include <algorithm>

namespace ombra
{

// Gives the largest multiple of the hint that fits in 32768, so block borders fall on multiples of
// the hint: 4608 gives 7 * 4608 = 32256. A larger hint is used as it is.
int SparseAudioFormatReader::blockSizeFor (int hint)
{
    constexpr int preferred = 32768;

    if (hint <= 0)
        return preferred;

    return hint <= preferred ? hint * (preferred / hint) : hint;
}

SparseAudioFormatReader::SparseAudioFormatReader (juce::AudioFormatReader* s, bool owns)
    : AudioFormatReaderDecorator (s, owns), blockSize (blockSizeFor (readBlockHint))
{
    ++liveInstances;
    usesFloatingPointData = true;
    const auto channels = (size_t) std::max (1u, numChannels);
    // Rounds up so that a partial last block has an entry: 70000 samples in blocks of 32768 need
    // 3. A negative length counts as empty.
    entries.resize ((size_t) ((std::max<juce::int64> (lengthInSamples, 0) + blockSize - 1) / blockSize));

    // All block memory is taken up front so that reading allocates nothing.
    const auto blocks = std::min<size_t> (maximumBlocksInMemory, entries.size());
    memory.allocate (blocks * channels * (size_t) blockSize, false);

    for (size_t i = 0; i < blocks; ++i)
        freeBuffers.push_back (memory.get() + i * channels * (size_t) blockSize);

    // Each block listed here holds one of the buffers, so the list never outgrows this reservation
    // and push_back in blockFor does not allocate.
    blocksInMemory.reserve (blocks);
}

SparseAudioFormatReader::~SparseAudioFormatReader()
{
    --liveInstances;
}

bool SparseAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels, int offset,
                                           juce::int64 start, int count)
{
    return readBlocks (destChannels, numDestChannels, offset, start, count, true);
}

bool SparseAudioFormatReader::readBlocksInMemory (int* const* destChannels, int numDestChannels, int offset,
                                                  juce::int64 start, int count)
{
    return readBlocks (destChannels, numDestChannels, offset, start, count, false);
}

bool SparseAudioFormatReader::loadWantedBlock()
{
    // Taking and clearing the request is one atomic step, so a miss noted during the decoding
    // below stays for the next call.
    const auto block = wantedBlock.exchange (-1);

    if (block < 0)
        return false;

    bool failed = false;
    blockFor (block, true, failed);
    // True means that a block was wanted, even if decoding it failed.
    return true;
}

float* SparseAudioFormatReader::takeBuffer()
{
    if (! freeBuffers.empty())
    {
        auto* buffer = freeBuffers.back();
        freeBuffers.pop_back();
        return buffer;
    }

    if (blocksInMemory.empty())
        return nullptr;

    // The least recently used block gives up its buffer.
    auto oldest = std::min_element (blocksInMemory.begin(), blocksInMemory.end(), [this] (auto a, auto b)
                                    { return entries[(size_t) a].lastUse < entries[(size_t) b].lastUse; });
    auto& entry = entries[(size_t) *oldest];
    // Clearing the entry's pointer makes blockFor treat the evicted block as missing; otherwise
    // two entries would share one buffer.
    auto* buffer = std::exchange (entry.buffer, nullptr);
    blocksInMemory.erase (oldest);
    return buffer;
}

// The block must be a valid index into entries; readBlocks ensures this by staying within 0 and
// lengthInSamples.
float* SparseAudioFormatReader::blockFor (juce::int64 block, bool decodeMissing, bool& failed)
{
    auto& entry = entries[(size_t) block];

    if (entry.buffer != nullptr)
    {
        entry.lastUse = ++clock;
        return entry.buffer;
    }

    if (! decodeMissing)
    {
        // One slot only: when a read misses several blocks, the last one replaces those before it.
        wantedBlock = block;
        return nullptr;
    }

    auto* buffer = takeBuffer();

    if (buffer == nullptr)
        return nullptr;

    // Channels lie one after the other in the buffer, the second starting blockSize samples in. At
    // most two are decoded.
    float* channels[2] = { buffer, numChannels > 1 ? buffer + blockSize : nullptr };
    juce::AudioBuffer<float> target (channels, numChannels > 1 ? 2 : 1, blockSize);
    ++blockDecodes;

    if (! source->read (&target, 0, blockSize, block * blockSize, true, true))
    {
        // A block that failed to decode is not kept: it is decoded again (and fails again) next time.
        freeBuffers.push_back (buffer);
        setError (ReaderProperties::errorTextOf (source).isNotEmpty() ? ReaderProperties::errorTextOf (source)
                                                                       : juce::String ("Decoding failed"));
        failed = true;
        return nullptr;
    }

    entry.buffer = buffer;
    entry.lastUse = ++clock;
    blocksInMemory.push_back (block);
    return buffer;
}

bool SparseAudioFormatReader::readBlocks (int* const* destChannels, int numDestChannels, int offset,
                                          juce::int64 start, int count, bool decodeMissing)
{
    bool complete = true;

    auto writeZeros = [&] (int n)
    {
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                std::fill_n (destChannels[c] + offset, n, 0);
    };

    // Time before the start is silence: a read of 300 from -100 writes 100 zeros, then goes on
    // with 200 samples from 0.
    if (start < 0)
    {
        const auto n = (int) std::min<juce::int64> (count, -start);
        writeZeros (n);
        offset += n;
        count -= n;
        start = 0;
    }

    while (count > 0 && start < lengthInSamples)
    {
        const auto block = start / blockSize;
        const auto blockStart = block * blockSize;
        // Stops at the block's end: with blocks of 32768, a read of 2000 from 32000 takes 768
        // samples from block 0 and 1232 from block 1.
        const auto n = (int) std::min<juce::int64> (count, blockStart + blockSize - start);
        bool failed = false;
        auto* buffer = blockFor (block, decodeMissing, failed);

        if (buffer == nullptr)
        {
            writeZeros (n);
            // One missing piece makes the whole result false, yet the loop goes on, so the
            // remaining blocks are still delivered.
            complete = complete && ! failed && decodeMissing;
        }
        else
        {
            // Destination channels beyond the source's repeat its last decoded one, so mono fills
            // both sides of a stereo target. The int pointers carry float samples, as
            // usesFloatingPointData announces.
            for (int c = 0; c < numDestChannels; ++c)
                if (destChannels[c] != nullptr)
                    std::copy_n (buffer + (size_t) std::min (c, (int) std::min (numChannels, 2u) - 1) * (size_t) blockSize + (start - blockStart), n,
                                 reinterpret_cast<float*> (destChannels[c]) + offset);
        }

        offset += n;
        count -= n;
        start += n;
    }

    // Past the last sample is silence too, and does not count as incomplete.
    if (count > 0)
        writeZeros (count);

    return complete;
}

} // namespace ombra
