#include "ColourSource.h"

#include "video/sources/SourceKinds.h"
#include "video/sources/SourceShader.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>

#include <atomic>

namespace video_test
{

std::atomic<int> ColourSource::alive { 0 };
std::atomic<bool> ColourSource::holdUpdates { false }, ColourSource::holding { false };

ColourSource::~ColourSource()
{
    unload();
    --alive;
}

bool ColourSource::doOpen (const std::string& uri, bool)
{
    if (isEmpty)
        return true;
    const auto name = juce::File (juce::String (uri)).getFileNameWithoutExtension();
    if (name.length() != 8 || ! name.containsOnly ("0123456789abcdefABCDEF"))
        return false;
    const auto value = (juce::uint32) name.getHexValue64();
    for (int i = 0; i < 4; ++i)
        rgba[i] = (juce::uint8) (value >> (24 - 8 * i));
    return true;
}

bool ColourSource::load (const std::string&)
{
    if (texture == nullptr)
    {
        static std::atomic<int> serial { 0 };
        textureName = "colour source " + std::to_string (++serial);
        texture = Ogre::TextureManager::getSingleton().createManual (textureName, "General", Ogre::TEX_TYPE_2D, 4, 4, 0,
                                                                     Ogre::PF_BYTE_RGBA);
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
        holding = true;
        juce::Thread::sleep (1);
    }
    holding = false;
    return false;
}

void ColourSource::fill()
{
    juce::uint8 pixels[64];
    for (int i = 0; i < 64; ++i)
        pixels[i] = rgba[i % 4];
    texture->getBuffer()->blitFromMemory (Ogre::PixelBox (4, 4, 1, Ogre::PF_BYTE_RGBA, pixels));
}

bool ColourSource::handleEvent (const std::string& name, double r, double g, double b, double a)
{
    if (name != "color")
        return false;
    const double values[] = { r, g, b, a };
    for (int i = 0; i < 4; ++i)
        rgba[i] = (juce::uint8) juce::roundToInt (255.0 * juce::jlimit (0.0, 1.0, values[i]));
    if (texture != nullptr)
        fill();
    return true;
}

void ColourSource::registerKinds (bool shouldRegister)
{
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
