#pragma once

#include <vector>

namespace Ogre
{
class RenderTarget;
} // namespace Ogre

namespace video
{

/** Reads what an output drew back into memory of its own, for the picture the user interface
    paints. The memory is made again only when the output's size changes, so a frame of the size
    read before costs the render thread no allocation of ours (the GL driver may still use its own
    heap for the transfer; nothing here can choose that).

    Ogre's own read-back of a window uses the heap for every frame on top of the driver's; here
    the pixels come straight from GL into this memory and a window's rows are turned over in
    place. Render thread only. */
class OutputCapture
{
public:
    /** The bytes of a pixel in memory: the interface paints R G B A, other programs take B G R A. */
    enum class Order { rgba, bgra };

    /** Render thread, after the target drew and before a window's buffers are swapped: its pixels,
        rows top first. False, and nothing read, for a target without pixels. */
    bool read (Ogre::RenderTarget& target, Order order = Order::rgba);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    const unsigned char* getPixels() const noexcept { return pixels.data(); }

private:
    void fitTo (int newWidth, int newHeight);
    void turnRowsOver();

    int width = 0, height = 0;
    std::vector<unsigned char> pixels, spareRow;
};

} // namespace video
