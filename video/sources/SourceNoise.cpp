/*
 * Produces moving noise on a background thread and shows it through a texture. A load stops the
 * thread, sizes both buffers and the texture alike, and starts it again; run then fills back,
 * swaps it with front under frameLock, and update uploads front when frameReady is set. Mode and
 * buffer size change only while the thread is stopped.
 */
#include "video/sources/SourceNoise.h"

#include "video/media/UniqueTextureName.h"

namespace video
{

SourceNoise::SourceNoise() : juce::Thread ("video::SourceNoise") {}

SourceNoise::~SourceNoise()
{
    // The thread works on this object's members, so it must end before they are destroyed.
    stopGenerating();
}

void SourceNoise::registerKind (SourceKinds::Makers& makers)
{
    makers.noise = [] { return new SourceNoise(); };
}

bool SourceNoise::setWidth (int newWidth)
{
    width.store (newWidth);
    return true;
}

bool SourceNoise::setHeight (int newHeight)
{
    height.store (newHeight);
    return true;
}

void SourceNoise::stopGenerating()
{
    signalThreadShouldExit();
    // Wakes the thread from its 40 ms wait, so that it sees the exit signal at once.
    notify();
    stopThread (1000);
}

bool SourceNoise::load (const std::string& uri)
{
    // The code below replaces the name, the mode and both buffers, back without regard to a
    // running generator.
    stopGenerating();
    textureName = makeUniqueTextureName (uri); // two slots may show the same noise
    mode = uri == "noise:color" ? colourNoise : uri == "noise:fillcolor" ? fillColour : greyscale;
    // A width of 5000 becomes 4096 and one of 0 becomes 1; buffers and texture must use the same
    // limited size, as upload gets only a pointer.
    const auto w = juce::jlimit (1, maxSide, width.load()), h = juce::jlimit (1, maxSide, height.load());
    {
        const std::lock_guard<std::mutex> guard (frameLock);
        front.assign ((size_t) w * (size_t) h * 4, 0);
        back = front;
        // The first update uploads this all-zero frame unless the thread has swapped in a newer
        // one.
        frameReady = true;
    }
    if (! texture.create (textureName, w, h))
        return false;
    startThread();
    return true;
}

bool SourceNoise::update (bool)
{
    // The render thread never waits for the generator: a frame being swapped is uploaded next time.
    std::unique_lock<std::mutex> guard (frameLock, std::try_to_lock);
    if (guard.owns_lock() && frameReady)
    {
        texture.upload (front.data());
        frameReady = false;
    }
    return true;
}

void SourceNoise::run()
{
    while (! threadShouldExit())
    {
        // Done outside the lock, since only this thread touches back while it runs; the lock is
        // held just for the swap.
        generate (back);
        {
            const std::lock_guard<std::mutex> guard (frameLock);
            std::swap (front, back);
            frameReady = true;
        }
        ++framesMade;
        wait (40);
    }
}

void SourceNoise::generate (std::vector<std::uint8_t>& pixels)
{
    const auto next = [this] { return (std::uint8_t) (random() % 255); };
    switch (mode.load())
    {
        case colourNoise:
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                pixels[i] = next(), pixels[i + 1] = next(), pixels[i + 2] = next(), pixels[i + 3] = 255;
            break;
        case fillColour:
        {
            // Drawn once before the loop, so the whole frame shares one colour and one alpha.
            const auto alpha = next(), red = next(), green = next(), blue = next();
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                pixels[i] = blue, pixels[i + 1] = green, pixels[i + 2] = red, pixels[i + 3] = alpha;
            break;
        }
        case greyscale:
            // One value fills all four bytes, alpha included: a draw of 90 gives 90, 90, 90, 90.
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                std::fill_n (pixels.begin() + (std::ptrdiff_t) i, 4, next());
            break;
    }
}

std::vector<std::uint8_t> SourceNoise::copyFrame() const
{
    const std::lock_guard<std::mutex> guard (frameLock);
    return front;
}

} // namespace video
