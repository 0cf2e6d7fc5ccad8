#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

/** Which files an import takes, by their extension in any case. Any thread. */
struct MediaFilters
{
    /** The media the product plays: audio and video files, and in the video product pictures and
        generators, in the audio product pad sequences. */
    static bool isMedia (const juce::File& file, bool videoProduct);
    /** Files whose formats carry sound and at most a cover picture: the audio files but ".mp4". */
    static bool isSoundOnly (const juce::File& file);
    /** Pad sequences (".mid", ".midi"). */
    static bool isSequence (const juce::File& file);
    /** Generator shaders (".glsl"). */
    static bool isGenerator (const juce::File& file);
    /** Pictures (".jpg", ".jpeg", ".png", ".bmp", ".gif"). */
    static bool isPicture (const juce::File& file);
    /** ".zip", ".zvkl" and ".zvkv". */
    static bool isPackArchive (const juce::File& file);
    static bool isJson (const juce::File& file);
};

} // namespace marlowfen_engine
