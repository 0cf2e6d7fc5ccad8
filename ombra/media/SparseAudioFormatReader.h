#pragma once

#include "ombra/media/AudioFormatReaderDecorator.h"

#include <atomic>
#include <vector>

namespace ombra
{

/** Keeps the most recently used blocks of a streamed file in memory, so that reading a region again
    does not decode it again. Its reads are serialised by the asynchronous reader above it. */
class SparseAudioFormatReader : public AudioFormatReaderDecorator<juce::AudioFormatReader>
{
public:
    static constexpr int maximumBlocksInMemory = 64;

    SparseAudioFormatReader (juce::AudioFormatReader* source, bool ownsSource);
    ~SparseAudioFormatReader() override;

    /** Decodes what is missing; false when the source fails (that part is silence and is not kept). */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Serves only blocks already in memory: false with silence where one is missing, and that block is
        remembered for loadWantedBlock. Never decodes. */
    bool readBlocksInMemory (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                             juce::int64 startSampleInFile, int numSamples);

    /** Decodes the block that readBlocksInMemory last missed; false when there was none. */
    bool loadWantedBlock();

    static int blockSizeFor (int readBlockHint);
    int getBlockSize() const noexcept { return blockSize; }
    /** How many blocks have been decoded so far. */
    juce::int64 getNumBlockDecodes() const noexcept { return blockDecodes; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    struct Entry
    {
        juce::int64 lastUse = 0;
        float* buffer = nullptr;
    };

    bool readBlocks (int* const* destChannels, int numDestChannels, int offset, juce::int64 start, int count,
                     bool decodeMissing);
    float* blockFor (juce::int64 block, bool decodeMissing, bool& failed);
    float* takeBuffer();

    const int blockSize;
    juce::int64 clock = 0, blockDecodes = 0;
    std::vector<Entry> entries;
    std::vector<juce::int64> blocksInMemory;
    std::vector<float*> freeBuffers;
    juce::HeapBlock<float> memory;
    std::atomic<juce::int64> wantedBlock { -1 };
};

} // namespace ombra
