#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace video
{

/** Fixed-size blocks for video frames, cut from one heap block or one memory-mapped file, so that
    decoding and capturing never allocate per frame. Every block carries a 16-byte header in front
    of its payload; at most 1000 blocks.

    A block is handed out once and taken back once: a second release of the same block, or a
    pointer that is not a block this cache handed out, changes nothing. The cache locks itself, so
    a decoding thread and the render thread may share one. */
class FrameCache
{
public:
    enum class Storage
    {
        heap,
        mappedFile
    };

    static constexpr int maxBlocks = 1000;
    static constexpr std::uint64_t headerBytes = 16;

    /** A mapped cache with an empty file name makes (and later deletes) a unique temporary file;
        a named file is kept, and reused when it is large enough. */
    FrameCache (std::uint64_t storageBytes, std::uint64_t frameBytes, Storage storage, const juce::String& fileName = {});
    ~FrameCache();

    /** A payload of exactly the frame size, or null (another size, no frame size yet, none free). */
    void* acquire (std::uint64_t bytes);

    /** Gives a payload back. Any other pointer, or one already given back, is ignored. */
    void release (void* payload);

    /** Every block free again. */
    void reset();

    /** A new block size: every block is free again, so callers change it only when none is in use. */
    void setFrameSize (std::uint64_t bytes);

    /** Blocks free; -1 while no frame size is set. */
    int getNumFree() const;
    std::uint64_t getTotalSize() const noexcept { return storageBytes; }
    std::uint64_t getFrameSize() const;
    bool isValid() const noexcept { return base != nullptr; }

    /** The backing file of a mapped cache. */
    const juce::File& getFile() const noexcept { return file; }

private:
    void mapFile (const juce::String& fileName);
    bool fillFile() const;
    void rebuild();
    std::uint64_t allocationBytes() const noexcept { return storageBytes + headerBytes * maxBlocks; }
    std::uint64_t stride() const noexcept { return frameBytes + headerBytes; }

    const std::uint64_t storageBytes;
    std::uint64_t frameBytes = 0;
    std::uint8_t* base = nullptr;
    std::unique_ptr<std::uint8_t[]> heapBlock;
    juce::File file;
    std::unique_ptr<juce::MemoryMappedFile> mappedFile;
    bool ownsFile = false;

    mutable std::mutex lock;
    int numBlocks = -1;
    std::vector<int> freeBlocks;   // a stack: the highest block is handed out first
    std::vector<bool> blockInUse;

    JUCE_DECLARE_NON_COPYABLE (FrameCache)
};

} // namespace video
