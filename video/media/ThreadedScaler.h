#pragma once

#include <cstddef>
#include <cstdint>

extern "C"
{
struct AVFrame;
struct SwsContext;
}

namespace video
{

/** A picture conversion of libswscale that cuts each picture into slices for threads of its own,
    used by the decoder server (the decoder's YUV into the source's pixels) and the recorder's
    encoder (the captured BGRA into YUV). Only a whole frame handed to sws_scale_frame is sliced:
    sws_scale converts on the calling thread alone, whatever the thread count. The pixels on the
    caller's side are read where they lie, and written in place unless their rows lack the room
    past their ends that libswscale's writers take.
    Pictures smaller than 640 × 360 are converted on the calling thread alone.

    One thread at a time. */
class ThreadedScaler
{
public:
    /** A picture's side lengths and AVPixelFormat. */
    struct Geometry
    {
        int width = 0, height = 0, format = -1;
        bool operator== (const Geometry& other) const noexcept
        {
            return width == other.width && height == other.height && format == other.format;
        }
    };

    explicit ThreadedScaler (int threads);
    ~ThreadedScaler();

    /** Sets the conversion up, anew only when a geometry or the flags (SWS_*) changed; false
        when libswscale refuses it. */
    bool prepare (const Geometry& from, const Geometry& to, int flags);

    /** Converts the picture (of the prepared source geometry) into the caller's block of size
        bytes, laid out as av_image_fill_arrays does with an alignment of 1 (packed rows). */
    bool convert (const AVFrame& picture, std::uint8_t* block, std::size_t size);

    /** Converts the caller's packed pixels (one plane, rowBytes a row, size bytes in all) into the
        frame, which owns its buffers. */
    bool convert (const std::uint8_t* pixels, int rowBytes, std::size_t size, AVFrame& picture);

private:
    /** Makes the frame refer to the block without owning it: sws_scale_frame would copy a
        source, and allocate a destination, that had no buffer. */
    static bool lend (AVFrame& frame, const Geometry& geometry, const std::uint8_t* block, std::size_t size);

    const int threads;
    SwsContext* context = nullptr;
    Geometry source, destination;
    int flags = 0;
    AVFrame* lent = nullptr;   // the caller's pixels, during a conversion
    AVFrame* padded = nullptr; // the destination geometry in rows with room past their ends, made when needed

    ThreadedScaler (const ThreadedScaler&) = delete;
    ThreadedScaler& operator= (const ThreadedScaler&) = delete;
};

} // namespace video
