/*
 * Cuts one storage area, on the heap or in a mapped file, into equal blocks and keeps the free
 * ones as a stack of indices. The constructor obtains the storage, and a rebuild lays out the
 * blocks; acquire and release then only move indices and flip in-use flags under the lock. If no
 * storage was obtained, base stays null, no block is laid out and acquire returns null.
 */
#include "video/core/FrameCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace video
{

FrameCache::FrameCache (std::uint64_t storage, std::uint64_t frame, Storage kind, const juce::String& fileName)
    : storageBytes (storage)
{
    // Room for the most blocks there can be, so that taking a block back never allocates.
    freeBlocks.reserve (maxBlocks);
    blockInUse.reserve (maxBlocks);
    if (kind == Storage::heap)
    {
        heapBlock.reset (new (std::nothrow) std::uint8_t[allocationBytes()]);
        base = heapBlock.get();
    }
    else
    {
        mapFile (fileName);
    }
    if (base != nullptr)
        setFrameSize (frame);
}

FrameCache::~FrameCache()
{
    // Unmapped first, because Windows refuses to delete a file that is still mapped.
    mappedFile.reset();
    if (ownsFile && file.existsAsFile())
        file.deleteFile();
}

void FrameCache::mapFile (const juce::String& fileName)
{
    ownsFile = fileName.isEmpty();
    file = ownsFile ? juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("zentrova_cache", ".mem", false)
                    : juce::File (fileName);
    if ((std::uint64_t) file.getSize() < allocationBytes() && ! fillFile())
        return;
    mappedFile = std::make_unique<juce::MemoryMappedFile> (file, juce::MemoryMappedFile::readWrite, false);
    if (mappedFile->getSize() >= allocationBytes())
        base = static_cast<std::uint8_t*> (mappedFile->getData());
}

bool FrameCache::fillFile() const
{
    // Ten large writes, the last one taking the remainder: a file even a byte short of the
    // storage would fault when its last block is touched through the mapping.
    file.deleteFile();
    juce::FileOutputStream out (file, 0x8000);
    if (out.failedToOpen())
        return false;
    const auto total = allocationBytes();
    const auto chunk = total / 10;
    // Sized for the last write, the longest: a total of 17003 bytes goes out as nine writes of
    // 1700 and one of 1703.
    juce::HeapBlock<char> zeros (chunk + total % 10 + 1, true);
    for (int i = 0; i < 10; ++i)
        if (! out.write (zeros.get(), (size_t) (i < 9 ? chunk : total - 9 * chunk)))
            return false;
    out.flush();
    return out.getStatus().wasOk();
}

void FrameCache::setFrameSize (std::uint64_t bytes)
{
    const std::lock_guard<std::mutex> guard (lock);
    frameBytes = bytes;
    // Marks that no blocks are laid out: getNumFree answers -1 and release ignores every pointer
    // until a rebuild.
    numBlocks = -1;
    freeBlocks.clear();
    blockInUse.clear();
    if (bytes != 0 && base != nullptr)
        rebuild();
}

void FrameCache::reset()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (frameBytes != 0 && base != nullptr)
        rebuild();
}

void FrameCache::rebuild()
{
    // Headers are left out of the division because allocationBytes adds room for 1000 of them:
    // 1000000 bytes of storage with frames of 300000 give 3 blocks. The limit is applied before
    // the cast, so tiny frames cannot overflow the int.
    numBlocks = (int) std::min<double> (maxBlocks, std::floor ((double) storageBytes / (double) frameBytes));
    freeBlocks.clear();
    for (int i = 0; i < numBlocks; ++i)
        freeBlocks.push_back (i);
    blockInUse.assign ((size_t) numBlocks, false);
}

void* FrameCache::acquire (std::uint64_t bytes)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (bytes != frameBytes || freeBlocks.empty())
        return nullptr;
    const int block = freeBlocks.back();
    freeBlocks.pop_back();
    blockInUse[(size_t) block] = true;
    return base + (std::uint64_t) block * stride() + headerBytes;
}

void FrameCache::release (void* payload)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto address = reinterpret_cast<std::uintptr_t> (payload);
    const auto first = reinterpret_cast<std::uintptr_t> (base) + headerBytes;
    // An address below the first payload, null included, would wrap around in the unsigned
    // subtraction that follows.
    if (numBlocks <= 0 || address < first)
        return;
    const auto offset = (std::uint64_t) (address - first);
    const auto block = offset / stride();
    // A payload starts at a whole multiple of the stride, and the range is checked before the flag
    // is indexed.
    if (offset % stride() != 0 || block >= (std::uint64_t) numBlocks || ! blockInUse[block])
        return;
    blockInUse[block] = false;
    freeBlocks.push_back ((int) block);
}

int FrameCache::getNumFree() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return numBlocks < 0 ? -1 : (int) freeBlocks.size();
}

std::uint64_t FrameCache::getFrameSize() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return frameBytes;
}

} // namespace video
