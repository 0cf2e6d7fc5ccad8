/*
 * Writes, finds and deletes pairs of PNG files, a full-size picture and its thumbnail, tied
 * together by an id that is the full-size file's name without its extension. Both ways of creating
 * a pair settle the full-size name first, take the id from it, write that file and then the
 * thumbnail. Nothing is kept in memory between calls.
 */
#include "samples/ArtworkFiles.h"

#include "base/vice/PictureFromOutside.h"
#include "samples/OwnedFiles.h"

#include <FreeImage.h>

#include <memory>

namespace samples
{

namespace artwork_files_cpp
{
constexpr int writeBufferSize = 32768;

bool writePng (const juce::Image& image, const juce::File& target)
{
    juce::FileOutputStream stream (target, writeBufferSize);
    if (! stream.openedOk())
        return false;
    // JUCE opens an existing file at its end, so without these two steps a replaced picture would
    // be appended to the old one.
    stream.setPosition (0);
    stream.truncate();
    juce::PNGImageFormat png;
    const bool written = png.writeImageToStream (image, stream);
    stream.flush();
    return written;
}

/** The picture at the size, resampled with a Catmull-Rom filter over every source pixel it covers:
    a picture many times the thumbnail's width keeps its fine detail as its average rather than
    as the few pixels a point sampler would pick. */
juce::Image resampled (const juce::Image& image, int width, int height)
{
    const auto argb = image.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData source (argb, juce::Image::BitmapData::readOnly);
    // JUCE's ARGB pixels lie in memory as FreeImage's 32-bit ones do on this machine: B, G, R, A.
    std::unique_ptr<FIBITMAP, decltype (&FreeImage_Unload)> bitmap (
        FreeImage_ConvertFromRawBits (source.data, source.width, source.height, source.lineStride, 32,
                                      FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE),
        FreeImage_Unload);

    if (bitmap == nullptr)
        return {};

    std::unique_ptr<FIBITMAP, decltype (&FreeImage_Unload)> scaled (FreeImage_Rescale (bitmap.get(), width, height, FILTER_CATMULLROM),
                                                                   FreeImage_Unload);

    if (scaled == nullptr)
        return {};

    juce::Image result (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData target (result, juce::Image::BitmapData::writeOnly);
    // TRUE here and in the first conversion means top row first; FreeImage keeps its rows bottom
    // up, and setting it in just one of the two would turn the picture over.
    FreeImage_ConvertToRawBits (target.data, scaled.get(), target.lineStride, 32,
                                FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    return image.getFormat() == juce::Image::ARGB ? result : result.convertedToFormat (image.getFormat());
}

juce::Image thumbnailOf (const juce::Image& image)
{
    // A picture from a pack may be a sliver of any shape: its thumbnail stays within a bounded height.
    const auto height = juce::roundToInt ((double) image.getHeight() / (double) image.getWidth() * ArtworkFiles::thumbnailWidth);
    // 1000 x 500 gives 200 x 100; 10 x 1000 would give a height of 20000 and is held at 4096; 5000
    // x 10 rounds to 0 and is raised to 1. The width must not be 0, which the callers ensure by
    // passing valid images only.
    return resampled (image, ArtworkFiles::thumbnailWidth, juce::jlimit (1, ArtworkFiles::maximumThumbnailHeight, height));
}

// Only the full-size name is tested. A taken stem gets a number in brackets, so the resulting id
// can differ from the stem.
juce::File firstFreeFile (const juce::File& folder, const juce::String& stem)
{
    folder.createDirectory();
    return folder.getNonexistentChildFile (stem, ".png", true);
}
} // namespace artwork_files_cpp

juce::String ArtworkFiles::decimalStem (const juce::File& source)
{
    return juce::String (source.getFullPathName().hashCode64());
}

juce::String ArtworkFiles::hexStem (const juce::File& source)
{
    // A negative hash keeps its minus sign in decimalStem but not here: -1 gives "-1" there and
    // sixteen f's here.
    return juce::String::toHexString ((juce::int64) source.getFullPathName().hashCode64()).toLowerCase();
}

// getChildFile follows separators and parent steps, so ids holding them are refused before a path
// is built.
bool ArtworkFiles::isPlainId (const juce::String& artworkId)
{
    return artworkId.isNotEmpty() && artworkId != "." && artworkId != ".."
           && ! artworkId.containsAnyOf ("/\\") && ! artworkId.containsChar (0);
}

juce::File ArtworkFiles::getFile (const juce::File& folder, const juce::String& artworkId, bool thumbnail)
{
    if (! isPlainId (artworkId))
        return {};
    return folder.getChildFile (artworkId + (thumbnail ? "_thumb.png" : ".png"));
}

void ArtworkFiles::deleteFiles (const juce::File& folder, const juce::String& artworkId)
{
    if (! isPlainId (artworkId))
        return;
    OwnedFiles::deleteFile (getFile (folder, artworkId, false), folder);
    OwnedFiles::deleteFile (getFile (folder, artworkId, true), folder);
}

juce::String ArtworkFiles::createFromFile (const juce::File& folder, const juce::File& source, const juce::String& stem)
{
    using namespace artwork_files_cpp;

    const auto target = firstFreeFile (folder, stem);
    const auto artworkId = target.getFileNameWithoutExtension();

    if (! target.existsAsFile())
    {
        const auto image = vice::loadPictureFileFromOutside (source);
        if (image.isValid())
            writePng (image, target);
    }

    // Read back from disk, so a thumbnail is made only when a readable full-size picture exists.
    const auto written = juce::ImageFileFormat::loadFrom (target);
    if (written.isValid())
        writePng (thumbnailOf (written), getFile (folder, artworkId, true));
    return artworkId;
}

juce::String ArtworkFiles::createFromImage (const juce::File& folder, const juce::Image& image, const juce::String& stem,
                                            bool replace, const juce::Image& thumbnail)
{
    using namespace artwork_files_cpp;

    // With replace the stem is itself the id, so it has to pass the test that getFile applies.
    if (! image.isValid() || (replace && ! isPlainId (stem)))
        return {};

    folder.createDirectory();
    const auto target = replace ? getFile (folder, stem, false) : firstFreeFile (folder, stem);
    const auto artworkId = target.getFileNameWithoutExtension();
    if (! writePng (image, target))
        return {};

    // A given thumbnail wider than a thumbnail is one only in name.
    const auto small = ! thumbnail.isValid() ? thumbnailOf (image)
                                             : thumbnail.getWidth() > thumbnailWidth ? thumbnailOf (thumbnail) : thumbnail;
    // Whether the thumbnail could be written does not change the result; the full-size picture
    // alone decides it.
    writePng (small, getFile (folder, artworkId, true));
    return artworkId;
}

} // namespace samples
