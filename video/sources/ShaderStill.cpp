/*
 * Renders one frame of a shader file with a SourceShader that lives only for this call, copies its
 * texture back to memory, turns the rows over and encodes them as PNG. A refused path, a missing
 * texture or a failed encoding each end the call with a void var.
 */
#include "video/sources/ShaderStill.h"

#include "base/vice/TextUtilities.h"
#include "video/sources/SourceShader.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTextureManager.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace video
{

juce::var renderShaderStill (const std::string& uri, double relativePosition)
{
    constexpr double longestShowMs = 2280000.0;
    // A command may carry anything: only a shader file that exists is worth building a scene for.
    const auto path = vice::textFromOutside (uri.data(), uri.size(), vice::InvalidUtf8::refuse);
    if (! path.has_value() || ! juce::File::isAbsolutePath (*path) || ! juce::File (*path).existsAsFile())
        return {};
    SourceShader shader;
    shader.setAutoReload (false);
    shader.load (uri);
    // A position of 0.25 gives 570000 ms, and 1.5 is held to 2280000. NaN would pass through
    // jlimit unchanged, so a position that is not finite gives 0 instead.
    shader.setTime (std::isfinite (relativePosition) ? juce::jlimit (0.0, 1.0, relativePosition) * longestShowMs : 0.0);
    shader.update (true);
    const auto texture = Ogre::TextureManager::getSingleton().getByName (shader.getTextureName(), "General");
    if (! texture)
        return {};
    const int width = (int) texture->getWidth(), height = (int) texture->getHeight();
    std::vector<std::uint8_t> rows ((size_t) width * (size_t) height * 4);
    const Ogre::PixelBox box ((Ogre::uint32) width, (Ogre::uint32) height, 1, Ogre::PF_BYTE_BGRA, rows.data());
    texture->getBuffer()->getRenderTarget()->copyContentsToMemory (box, box);
    // A shader's render texture is upside down (its plane samples it flipped): the last row is the top.
    juce::Image image (juce::Image::ARGB, width, height, false);
    {
        // The inner block ends the write access before the encoder reads the image.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            std::memcpy (pixels.getLinePointer (y), rows.data() + (size_t) (height - 1 - y) * (size_t) width * 4, (size_t) width * 4);
    }
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (image, png))
        return {};
    return juce::var (png.getMemoryBlock());
}

} // namespace video
