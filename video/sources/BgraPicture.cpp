/*
 * Turns image files, image bytes and built-in resources into tightly packed BGRA pixels. Both path
 * readers check the text and go on to read, which tries decode on the loaded bytes and, when that
 * yields nothing, has FFmpeg open the file again by its path. A built-in picture goes to decode
 * alone, without that second try. Whichever decoder succeeds, fromImage makes the final copy.
 */
#include "video/sources/BgraPicture.h"

#include "base/vice/TextUtilities.h"
#include "video/core/EmbeddedShaders.h"
#include "video/media/BmpReader.h"
#include "video/media/ImageExtractor.h"

#include <algorithm>

namespace video
{

std::optional<BgraPicture> BgraPicture::read (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The size is asked before the load, so an oversized file is never read into memory; one of
    // exactly maxFileBytes still passes.
    if (! file.existsAsFile() || file.getSize() > maxFileBytes || ! file.loadFileAsData (bytes))
        return std::nullopt;
    if (auto picture = decode (bytes.getData(), bytes.getSize()))
        return picture;
    // WebP, TIFF, and pictures over the bounded decoder's size: FFmpeg's decode, downscaled as
    // players do.
    const auto image = ImageExtractor::downscaledPicture (file.getFullPathName(), maxDownscaledLines);
    return image.isValid() ? std::optional<BgraPicture> (fromImage (image)) : std::nullopt;
}

std::optional<BgraPicture> BgraPicture::decode (const void* data, size_t size)
{
    // A header may declare gigabytes in a few bytes: only a picture within the bounds is decoded.
    const auto image = BmpReader::loadPicture (data, size);
    if (! image.isValid())
        return std::nullopt;
    return fromImage (image);
}

BgraPicture BgraPicture::fromImage (const juce::Image& image)
{
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    BgraPicture picture;
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    // Widened before multiplying: 30000 × 20000 × 4 is 2,400,000,000, more than an int holds.
    picture.pixels.resize ((size_t) picture.width * (size_t) picture.height * 4);
    auto* out = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x, out += 4)
        {
            // getPixelColour undoes the premultiplied alpha of ARGB images and gives RGB ones
            // alpha 255, so this one loop serves both.
            const auto colour = bitmap.getPixelColour (x, y);
            out[0] = colour.getBlue();
            out[1] = colour.getGreen();
            out[2] = colour.getRed();
            out[3] = colour.getAlpha();
        }
    return picture;
}

std::optional<BgraPicture> BgraPicture::readPath (const std::string& path)
{
    const auto text = vice::textFromOutside (path.data(), path.size(), vice::InvalidUtf8::refuse);
    if (! text.has_value() || ! juce::File::isAbsolutePath (*text))
        return std::nullopt;
    return read (juce::File (*text));
}

void BgraPicture::flipVertically()
{
    const auto rowBytes = (size_t) width * 4;
    // Of 5 rows, 0 and 4 then 1 and 3 are swapped and row 2 stays; with no rows, bottom starts at
    // -1 and nothing runs.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges (pixels.begin() + (std::ptrdiff_t) ((size_t) top * rowBytes),
                          pixels.begin() + (std::ptrdiff_t) ((size_t) (top + 1) * rowBytes),
                          pixels.begin() + (std::ptrdiff_t) ((size_t) bottom * rowBytes));
}

std::optional<BgraPicture> BgraPicture::readNamedFile (const std::string& path)
{
    const auto text = vice::textFromOutside (path.data(), path.size(), vice::InvalidUtf8::refuse);
    if (! text.has_value() || ! juce::File::isAbsolutePath (*text))
        return std::nullopt;
    const juce::File file (*text);
    // The extension includes its dot: ".png" has length 4, while a name that ends in a bare dot
    // gives 1 and is refused.
    return file.getFileExtension().length() > 1 ? read (file) : std::nullopt;
}

std::optional<BgraPicture> BgraPicture::readBuiltIn (const juce::String& name)
{
    int size = 0;
    const auto* bytes = getEmbeddedResource (name.replaceCharacter ('/', '\\'), size);
    return bytes != nullptr ? decode (bytes, (size_t) size) : std::nullopt;
}

} // namespace video
