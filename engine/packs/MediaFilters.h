#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

/** Which files an import takes, by their extension in any case, as the program's table of media
    kinds (core::MediaKinds) names them; the import then opens each for what it holds. Any thread. */
struct MediaFilters
{
    /** The media the product plays: sound and video files, and in the video product pictures and
        generators, in the audio product pad sequences. */
    static bool isMedia (const juce::File& file, bool videoProduct);
    /** Pad sequences (".mid", ".midi"). */
    static bool isSequence (const juce::File& file);
    /** Generator shaders (".glsl", ".fs"). */
    static bool isGenerator (const juce::File& file);
    /** Pictures, still or animated (".jpg", ".png", ".gif", ".webp", ".tiff", ...). */
    static bool isPicture (const juce::File& file);
    /** ".zip", ".zvkl" and ".zvkv". */
    static bool isPackArchive (const juce::File& file);
    static bool isJson (const juce::File& file);
};

} // namespace marlowfen_engine
