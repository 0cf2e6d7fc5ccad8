#pragma once

#include <cstdint>

namespace video
{

class FrameCache;

/** Picture times come from rational time bases (1001/30000 s steps): two computations of the same
    frame's time may differ in the last bits, so lookups treat times this close as equal. */
constexpr double timeEpsilonMs = 0.001;

/** One decoded picture of a video file source: its presentation time in ms and a frame-cache
    block holding its pixels, which the image uses but does not own.

    The image list orders its images by the time an image was given (its key). While a decoder
    fills an image's pixels the image is pending: it answers the time -1 and counts as free, yet
    keeps its key, so the list's order never changes under a lookup. */
class SourceVideoClientImage
{
public:
    SourceVideoClientImage() = default;

    /** -1 while pending or free. */
    double getTime() const noexcept { return pending ? -1.0 : key; }
    /** The time the list orders the image by. */
    double getKey() const noexcept { return key; }
    /** A new key; only while the image is outside its list. */
    void setKey (double time) noexcept { key = time; }
    /** The decoder has filled the pixels: the image answers its key as its time from now on. */
    void publish() noexcept { pending = false; }
    void setPending() noexcept { pending = true; }

    int getFrameNumber() const noexcept { return frameNumber; }
    void setFrameNumber (int number) noexcept { frameNumber = number; }
    void* getBuffer() const noexcept { return buffer; }
    std::uint32_t getBufferSize() const noexcept { return bufferSize; }

    /** Has a buffer, a frame number of -1 or more, and a time that is not negative. */
    bool isUsable() const noexcept { return buffer != nullptr && frameNumber >= -1 && getTime() >= 0.0; }

    /** Takes a block of exactly size bytes from the cache; with none the image is cleared (no
        buffer, time and frame number -1) and false comes back. */
    bool attachBuffer (FrameCache& cache, std::uint32_t size, double time, int number);

    /** Time and frame number -1, buffer kept. */
    void makeFree() noexcept;

private:
    double key = -1.0;
    bool pending = false;
    void* buffer = nullptr;
    int frameNumber = -1;
    std::uint32_t bufferSize = 0;
};

} // namespace video
