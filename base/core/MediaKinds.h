#pragma once

#include <juce_core/juce_core.h>

namespace core
{

/** What a file's name says it most likely holds. The one table of the media the program takes:
    the browser's filters, the import, the pad's readers and the video sources all ask it, so
    that what is offered is what plays. A name only proposes: the import and the pad open the
    file and go by the streams found in it (a ".mp4" of sound only is sound, an ".ogg" with a
    picture track is a video, a GIF of many frames is a video clip). */
enum class MediaKind
{
    none,
    sound,     ///< sound only (a cover picture is no video)
    video,     ///< moving pictures, with or without sound
    picture,   ///< a still picture, or an animation in a picture format
    generator, ///< a generator shader
    sequence   ///< a pad sequence
};

/** Any thread. */
struct MediaKinds
{
    /** The kind the file's extension (any case) stands for; none for a name not in the table. */
    static MediaKind ofFile (const juce::File& file);
    /** Likewise for a path or URI as text (UTF-8). */
    static MediaKind ofName (const std::string& name);
    /** The extensions of the kind, without dots. */
    static juce::StringArray extensionsOf (MediaKind kind);
    /** The kind's extensions as wildcards ("*.mp4;*.mov;..."), for file listings and choosers. */
    static juce::String wildcardsOf (MediaKind kind);
    /** Whether the file's sound is decoded by FFmpeg rather than by a reader of its own format. */
    static bool isDecodedByFfmpeg (const juce::File& file);
};

} // namespace core
