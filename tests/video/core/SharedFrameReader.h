#pragma once

// What another program on this computer sees of the shared output: the newest whole frame of the
// shared-memory object, or nothing.
#include "video/core/SharedMemoryFrameSender.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace shared_frame_reader
{

struct Frame
{
    int width = 0, height = 0;
    std::uint64_t frames = 0;
    std::vector<juce::uint8> pixels; ///< B, G, R, A bytes, top row first

    /** The pixel's bytes as a colour; transparent black outside the frame. */
    juce::Colour at (int x, int y) const
    {
        if (! juce::isPositiveAndBelow (x, width) || ! juce::isPositiveAndBelow (y, height))
            return {};
        const auto* p = pixels.data() + ((size_t) y * (size_t) width + (size_t) x) * 4;
        return juce::Colour (p[2], p[1], p[0], p[3]);
    }
};

/** Reads the object as a reader maps it, read-only; false when there is none, it is not a frame
    object, or no whole frame could be copied between the sender's writes. */
inline bool readFrame (const juce::String& objectName, Frame& frame)
{
    using Header = video::SharedMemoryFrameSender::Header;
    const int fd = shm_open (objectName.toRawUTF8(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat info {};
    fstat (fd, &info);
    if ((size_t) info.st_size < sizeof (Header))
    {
        ::close (fd);
        return false;
    }
    void* mapped = mmap (nullptr, (size_t) info.st_size, PROT_READ, MAP_SHARED, fd, 0);
    ::close (fd);
    if (mapped == MAP_FAILED)
        return false;
    const auto& header = *static_cast<const Header*> (mapped);
    const bool fits = header.headerSize + (size_t) header.stride * header.height <= (size_t) info.st_size;
    bool whole = false;
    for (int tries = 0; tries < 1000 && fits && ! whole; ++tries)
    {
        const auto before = header.sequence.load (std::memory_order_acquire);
        if (before % 2 != 0)
            continue;
        frame.width = (int) header.width;
        frame.height = (int) header.height;
        frame.frames = header.frames;
        const auto* pixels = static_cast<const juce::uint8*> (mapped) + header.headerSize;
        frame.pixels.assign (pixels, pixels + (size_t) header.stride * header.height);
        std::atomic_thread_fence (std::memory_order_acquire);
        whole = header.sequence.load (std::memory_order_relaxed) == before;
    }
    const bool valid = header.magic == Header::expectedMagic;
    munmap (mapped, (size_t) info.st_size);
    return whole && valid;
}

/** A sender name no other test, here or in another clone, uses at the same time. */
inline juce::String uniqueSenderName()
{
    return "Calderwave test " + juce::String (getpid()) + " " + juce::String (juce::Random::getSystemRandom().nextInt());
}

/** Whether an object of that name exists at all. */
inline bool exists (const juce::String& objectName)
{
    const int fd = shm_open (objectName.toRawUTF8(), O_RDONLY | O_CLOEXEC, 0);
    if (fd >= 0)
        ::close (fd);
    return fd >= 0;
}

} // namespace shared_frame_reader
