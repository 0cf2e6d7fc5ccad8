/*
 * Gives an image its frame-cache block together with its time and number, and falls back on
 * makeFree when the cache has no block to give.
 */
#include "video/media/SourceVideoClientImage.h"

#include "video/core/FrameCache.h"

namespace video
{

bool SourceVideoClientImage::attachBuffer (FrameCache& cache, std::uint32_t size, double time, int number)
{
    buffer = cache.acquire (size);
    if (buffer == nullptr)
    {
        // makeFree leaves the buffer fields alone, so the size is cleared here.
        bufferSize = 0;
        makeFree();
        return false;
    }
    bufferSize = size;
    key = time;
    frameNumber = number;
    pending = false;
    return true;
}

void SourceVideoClientImage::makeFree() noexcept
{
    key = -1.0;
    frameNumber = -1;
    pending = false;
}

} // namespace video
