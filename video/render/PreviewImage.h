#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <mutex>

namespace video
{

/** The latest preview picture for the user interface: the render thread writes each drawn preview
    into it while someone wants it; the message thread takes copies to paint. */
class PreviewImage
{
public:
    /** Any thread. The render thread only reads pixels back while this is on. */
    void setWanted (bool shouldBeWanted) noexcept { wanted.store (shouldBeWanted); }
    bool isWanted() const noexcept { return wanted.load(); }

    /** Render thread: rows of width × 4 bytes, R G B A, top row first. */
    void store (int width, int height, const unsigned char* rgba);

    /** Any thread: a copy of the last stored picture (a null image before the first); its serial
        too when asked. */
    juce::Image get (int* serialOut = nullptr) const;
    int getSerial() const noexcept { return serial.load(); }

private:
    std::atomic<bool> wanted { false };
    std::atomic<int> serial { 0 };
    mutable std::mutex lock;
    juce::Image image;
};

} // namespace video
