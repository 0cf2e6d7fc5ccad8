#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <mutex>

namespace video
{

/** The latest preview picture for the user interface: the render thread writes each drawn preview
    into it while someone wants it; the message thread takes copies to paint.

    Three pictures of the preview's size take turns (a triple buffer): the render thread fills its
    own and trades it for the one ready to be read with a single atomic exchange, and a reader
    trades the ready one for its own the same way. So the render thread neither waits for a reader
    nor allocates for a frame of the size it drew last, and a reader always sees a whole frame. */
class PreviewImage
{
public:
    /** Any thread. The render thread only reads pixels back while this is on. */
    void setWanted (bool shouldBeWanted) noexcept { wanted.store (shouldBeWanted); }
    bool isWanted() const noexcept { return wanted.load(); }

    /** Render thread: rows of width × 4 bytes, R G B A, top row first; kept opaque, as an output
        shows them. Allocates only when the size differs from the picture it fills. */
    void store (int width, int height, const unsigned char* rgba);

    /** Any thread: a copy of the last stored picture (a null image before the first); its serial
        too when asked. */
    juce::Image get (int* serialOut = nullptr) const;
    int getSerial() const noexcept { return serial.load(); }

private:
    struct Frame
    {
        juce::Image picture;
        int serial = 0;
    };

    static constexpr int indexMask = 3, freshFlag = 4;

    void fill (Frame& frame, int width, int height, const unsigned char* rgba);
    static void copyRowOpaque (const unsigned char* rgba, unsigned char* argb, int width) noexcept;

    std::atomic<bool> wanted { false };
    std::atomic<int> serial { 0 };
    mutable std::array<Frame, 3> frames;
    int writing = 0;                               // render thread only
    mutable std::atomic<int> ready { 1 };          // index, with freshFlag when stored since the last read
    mutable int reading = 2;                       // under readerLock
    mutable std::mutex readerLock;                 // readers only: the render thread never takes it
};

} // namespace video
