/*
 * Turns a uri into a test picture without reading anything from disk. Opening only parses colour
 * and size into members, and loading later paints them into a texture, so a uri opened while a
 * texture is held shows only after an unload and another load. The registered makers decide which
 * of the two kinds a new source is.
 */
#include "PatternSource.h"

#include "video/sources/SourceKinds.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace video_bench
{

bool PatternSource::doOpen (const std::string& uri, bool)
{
    if (isEmpty)
        return true;
    const juce::File file { juce::String (uri) };
    const auto name = file.getFileNameWithoutExtension();
    if (name.length() != 6 || ! name.containsOnly ("0123456789abcdefABCDEF"))
        return false;
    colour = (unsigned int) name.getHexValue32();
    const auto size = file.getParentDirectory().getFileName();
    if (size.matchesWildcard ("*x*", true) && size.containsOnly ("0123456789x"))
    {
        // Clamping keeps odd names usable: "0x99999" gives 2 by 2160, and a missing number counts
        // as 0 and becomes 2.
        width = juce::jlimit (2, 3840, size.upToFirstOccurrenceOf ("x", false, false).getIntValue());
        height = juce::jlimit (2, 2160, size.fromFirstOccurrenceOf ("x", false, false).getIntValue());
    }
    return true;
}

bool PatternSource::load (const std::string&)
{
    if (texture != nullptr)
        return true;
    // Texture names must be unique within Ogre's manager, so each load takes a new number, even
    // after an unload.
    static std::atomic<int> serial { 0 };
    textureName = "pattern source " + std::to_string (++serial);
    texture = Ogre::TextureManager::getSingleton().createManual (textureName, "General", Ogre::TEX_TYPE_2D, width, height, 0,
                                                                 Ogre::PF_BYTE_RGBA);
    std::vector<Ogre::uint8> pixels ((size_t) width * height * 4, 0);
    for (size_t p = 0; ! isEmpty && p < pixels.size(); p += 4)
    {
        // Rises from 0 to 63 across a row: at width 640 the last column of ff0000 becomes 255, 63,
        // 63, red being capped.
        const auto ramp = (unsigned) (p / 4 % (size_t) width) * 64 / (unsigned) width; // a little structure to sample
        for (size_t c = 0; c < 3; ++c)
            pixels[p + c] = (Ogre::uint8) std::min (255u, ((colour >> (16 - 8 * c)) & 0xff) + ramp);
        pixels[p + 3] = 255;
    }
    texture->getBuffer()->blitFromMemory (Ogre::PixelBox (width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
    return true;
}

bool PatternSource::unload()
{
    if (texture == nullptr)
        return false;
    // Both references go: the manager's here, this object's below.
    Ogre::TextureManager::getSingleton().remove (texture);
    texture.reset();
    return true;
}

void PatternSource::registerKinds (bool shouldRegister)
{
    video::SourceKinds::Makers makers;
    if (shouldRegister)
    {
        makers.empty = [] { return new PatternSource (true); };
        makers.image = [] { return new PatternSource (false); };
    }
    video::SourceKinds::setMakers (std::move (makers));
}

} // namespace video_bench
