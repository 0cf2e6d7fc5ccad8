/*
 * Provides a video source that shows a plain colour, or a colour with marked edges, so that render
 * tests can tell from the pixels what was drawn where. Opening parses the colour and size from the
 * file name, loading creates the texture at that size and fills it, and a colour event repaints it
 * in place. Static atomics let a test count living sources and hold the render thread inside an
 * update.
 */
#include "ColourSource.h"

#include "video/sources/SourceKinds.h"
#include "video/sources/SourceShader.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>

#include <atomic>
#include <vector>

namespace video_test
{

std::atomic<int> ColourSource::alive { 0 };
std::atomic<bool> ColourSource::holdUpdates { false }, ColourSource::holding { false };

ColourSource::~ColourSource()
{
    // Removes the texture from Ogre's manager, which would otherwise keep it registered; does
    // nothing if it was already unloaded.
    unload();
    --alive;
}

bool ColourSource::doOpen (const std::string& uri, bool)
{
    if (isEmpty)
        return true;
    const auto fileName = juce::File (juce::String (uri)).getFileNameWithoutExtension();
    const auto name = fileName.upToFirstOccurrenceOf ("-", false, false);
    if (name.length() != 8 || ! name.containsOnly ("0123456789abcdefABCDEF"))
        return false;
    if (fileName.contains ("-"))
    {
        const auto size = fileName.fromFirstOccurrenceOf ("-", false, false);
        width = size.upToFirstOccurrenceOf ("x", false, false).getIntValue();
        height = size.fromFirstOccurrenceOf ("x", false, false).getIntValue();
        edged = true;
        // At least 8 texels leave 8 - 2 * 3 = 2 of the inner colour between the edges.
        if (width < 8 || height < 8 || width > 256 || height > 256)
            return false;
    }
    // Red is in the highest byte: "ff8000ff" gives 255, 128, 0, 255.
    const auto value = (juce::uint32) name.getHexValue64();
    for (int i = 0; i < 4; ++i)
        rgba[i] = (juce::uint8) (value >> (24 - 8 * i));
    return true;
}

bool ColourSource::load (const std::string&)
{
    if (texture == nullptr)
    {
        // The serial number keeps names apart between sources and after an unload and reload;
        // loading again without unloading only refills the texture.
        static std::atomic<int> serial { 0 };
        textureName = "colour source " + std::to_string (++serial);
        texture = Ogre::TextureManager::getSingleton().createManual (textureName, "General", Ogre::TEX_TYPE_2D, (Ogre::uint) width,
                                                                     (Ogre::uint) height, 0, Ogre::PF_BYTE_RGBA);
    }
    fill();
    return true;
}

bool ColourSource::unload()
{
    if (texture == nullptr)
        return false;
    Ogre::TextureManager::getSingleton().remove (texture);
    texture.reset();
    return true;
}

bool ColourSource::update (bool)
{
    while (holdUpdates.load())
    {
        // Set from inside the loop, so a test that sees it knows the render thread is held here
        // until holdUpdates is cleared.
        holding = true;
        juce::Thread::sleep (1);
    }
    holding = false;
    return false;
}

juce::uint32 ColourSource::texelAt (int x, int y) const
{
    // The columns are tested before the rows, so the corners are green or blue, not yellow or
    // magenta.
    constexpr int edge = 3;
    if (edged && x < edge)
        return 0x00ff00ff;
    if (edged && x >= width - edge)
        return 0x0000ffff;
    if (edged && y < edge)
        return 0xffff00ff;
    if (edged && y >= height - edge)
        return 0xff00ffff;
    return (juce::uint32) rgba[0] << 24 | (juce::uint32) rgba[1] << 16 | (juce::uint32) rgba[2] << 8 | rgba[3];
}

void ColourSource::fill()
{
    // Rows from the top: Ogre's first row is the picture's top, as a loaded image's is.
    std::vector<juce::uint8> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int shift = 24; shift >= 0; shift -= 8)
                pixels.push_back ((juce::uint8) (texelAt (x, y) >> shift));
    texture->getBuffer()->blitFromMemory (Ogre::PixelBox ((Ogre::uint32) width, (Ogre::uint32) height, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
}

bool ColourSource::handleEvent (const std::string& name, double r, double g, double b, double a)
{
    if (name != "color")
        return false;
    const double values[] = { r, g, b, a };
    // Values outside 0 to 1 are clamped before scaling: 0.5 becomes 128 and 1.7 becomes 255.
    for (int i = 0; i < 4; ++i)
        rgba[i] = (juce::uint8) juce::roundToInt (255.0 * juce::jlimit (0.0, 1.0, values[i]));
    // Before loading, the colour is only stored; load() paints it.
    if (texture != nullptr)
        fill();
    return true;
}

void ColourSource::registerKinds (bool shouldRegister)
{
    // Left empty when unregistering, so that setMakers() replaces the earlier makers with none.
    video::SourceKinds::Makers makers;
    if (shouldRegister)
    {
        makers.empty = [] { return new ColourSource (true); };
        makers.image = [] { return new ColourSource (false); };
        video::SourceShader::registerKind (makers);
    }
    video::SourceKinds::setMakers (std::move (makers));
}

} // namespace video_test
