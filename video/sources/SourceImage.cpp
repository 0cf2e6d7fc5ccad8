/*
 * Splits showing a still picture into two steps: doOpen decodes it into memory, and load turns the
 * decoded pixels into a texture. An open must therefore come before the load, with the same uri.
 * The pixels outlast unload, so a later load needs no second decoding.
 */
#include "video/sources/SourceImage.h"

#include "base/vice/TextUtilities.h"
#include "video/media/UniqueTextureName.h"

namespace video
{

SourceImage::SourceImage() = default;
SourceImage::~SourceImage() = default;

void SourceImage::registerKind (SourceKinds::Makers& makers)
{
    makers.image = [] { return new SourceImage(); };
}

std::optional<BgraPicture> SourceImage::decode (const std::string& uri)
{
    const auto text = vice::textFromOutside (uri.data(), uri.size(), vice::InvalidUtf8::refuse);
    if (! text.has_value())
        return std::nullopt;
    if (juce::File::isAbsolutePath (*text) && juce::File (*text).existsAsFile())
        return BgraPicture::readNamedFile (uri);
    // A name that is no file may be one of the program's own pictures.
    return BgraPicture::readBuiltIn (*text);
}

bool SourceImage::doOpen (const std::string& uri, bool)
{
    picture = decode (uri);
    // A failed decode leaves no picture and a size of 0 × 0, also after an earlier success.
    width = picture.has_value() ? picture->width : 0;
    height = picture.has_value() ? picture->height : 0;
    return picture.has_value();
}

bool SourceImage::load (const std::string& uri)
{
    if (uri != getUri() || ! picture.has_value())
        return false;
    texture.remove();
    textureName = makeUniqueTextureName (uri);
    if (! texture.create (textureName, picture->width, picture->height))
    {
        // With the name cleared, getTextureName doesn't name a texture that was not made.
        textureName.clear();
        return false;
    }
    texture.upload (picture->pixels.data());
    return true;
}

bool SourceImage::unload()
{
    texture.remove();
    textureName.clear();
    return true;
}

} // namespace video
