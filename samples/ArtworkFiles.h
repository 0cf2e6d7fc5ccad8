#pragma once

#include <juce_graphics/juce_graphics.h>

namespace samples
{

/** The artwork pairs of tracks, recordings and packs: id + ".png" at full size and
    id + "_thumb.png" 200 pixels wide and as high as the picture's shape asks (at most 4096), in one
    artwork folder. Any thread. */
struct ArtworkFiles
{
    static constexpr int thumbnailWidth = 200, maximumThumbnailHeight = 4096;

    /** The decimal text of the path's 64-bit text hash. */
    static juce::String decimalStem (const juce::File& source);
    /** The same hash as unsigned lower-case hexadecimal. */
    static juce::String hexStem (const juce::File& source);

    /** Writes the pair from an image file under the first free name of stem; returns its id, also
        when nothing could be written. */
    static juce::String createFromFile (const juce::File& folder, const juce::File& source, const juce::String& stem);
    /** Writes the pair from an image; the empty text when the image is null or nothing could be
        written. With replace, the pair named stem is written over; otherwise the first free name
        of stem is taken. A valid thumbnail no wider than a thumbnail is written as the small
        picture as it is; otherwise the small picture is made from it or from the image. */
    static juce::String createFromImage (const juce::File& folder, const juce::Image& image, const juce::String& stem,
                                         bool replace = false, const juce::Image& thumbnail = {});

    /** folder's child id + (thumbnail ? "_thumb.png" : ".png"); a non-existent file for an id that
        is empty or names anything outside folder. */
    static juce::File getFile (const juce::File& folder, const juce::String& artworkId, bool thumbnail);
    static void deleteFiles (const juce::File& folder, const juce::String& artworkId);
    /** A plain file name: not empty, no folder separator, not "." or "..". */
    static bool isPlainId (const juce::String& artworkId);
};

} // namespace samples
