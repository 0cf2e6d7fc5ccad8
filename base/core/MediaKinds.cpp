#include "base/core/MediaKinds.h"

#include <cctype>

namespace core
{

namespace media_kinds
{
struct Row
{
    const char* extension;
    MediaKind kind;
    /** The sound is read by a reader of the format's own (WAV, AIFF, FLAC, MP3): FFmpeg otherwise. */
    bool ownReader = false;
};

using K = MediaKind;

// Extensions FFmpeg's demuxers take for granted in Debian's build; pictures whose frames may
// move (GIF, APNG, WebP) are pictures here and become video clips when the file shows motion.
constexpr Row rows[] = {
    { "wav", K::sound, true }, { "aif", K::sound, true }, { "aiff", K::sound, true }, { "flac", K::sound, true },
    { "mp3", K::sound, true }, { "m4a", K::sound }, { "aac", K::sound }, { "ogg", K::sound }, { "oga", K::sound },
    { "opus", K::sound }, { "wma", K::sound }, { "ac3", K::sound }, { "eac3", K::sound }, { "mka", K::sound },
    { "mp2", K::sound }, { "amr", K::sound }, { "wv", K::sound }, { "caf", K::sound }, { "au", K::sound },

    { "mp4", K::video }, { "m4v", K::video }, { "mov", K::video }, { "mkv", K::video }, { "webm", K::video },
    { "avi", K::video }, { "divx", K::video }, { "mpg", K::video }, { "mpeg", K::video }, { "m2v", K::video },
    { "vob", K::video }, { "ts", K::video }, { "m2ts", K::video }, { "mts", K::video }, { "flv", K::video },
    { "f4v", K::video }, { "wmv", K::video }, { "asf", K::video }, { "3gp", K::video }, { "3g2", K::video },
    { "ogv", K::video }, { "mxf", K::video }, { "dv", K::video }, { "nut", K::video }, { "y4m", K::video },

    { "jpg", K::picture }, { "jpeg", K::picture }, { "png", K::picture }, { "apng", K::picture },
    { "bmp", K::picture }, { "gif", K::picture }, { "webp", K::picture }, { "tif", K::picture },
    { "tiff", K::picture },

    { "glsl", K::generator }, { "fs", K::generator },

    { "mid", K::sequence }, { "midi", K::sequence },
};

/** The row of the name's extension: the text after its last dot, in ASCII of any case. A name
    without a dot, or whose last dot is in a folder's name, has none. */
const Row* find (const std::string& name)
{
    const auto dot = name.find_last_of ('.');

    if (dot == std::string::npos || name.find_first_of ("/\\", dot) != std::string::npos)
        return nullptr;

    std::string extension;

    for (auto c : name.substr (dot + 1))
        extension += (char) std::tolower ((unsigned char) c);

    for (const auto& row : rows)
        if (extension == row.extension)
            return &row;

    return nullptr;
}
} // namespace media_kinds

MediaKind MediaKinds::ofFile (const juce::File& file)
{
    const auto* row = media_kinds::find (file.getFileName().toStdString());
    return row != nullptr ? row->kind : MediaKind::none;
}

MediaKind MediaKinds::ofName (const std::string& name)
{
    const auto* row = media_kinds::find (name);
    return row != nullptr ? row->kind : MediaKind::none;
}

juce::StringArray MediaKinds::extensionsOf (MediaKind kind)
{
    juce::StringArray extensions;

    for (const auto& row : media_kinds::rows)
        if (row.kind == kind)
            extensions.add (row.extension);

    return extensions;
}

juce::String MediaKinds::wildcardsOf (MediaKind kind)
{
    juce::String wildcards;

    for (const auto& extension : extensionsOf (kind))
        wildcards << "*." << extension << ";";

    return wildcards;
}

bool MediaKinds::isDecodedByFfmpeg (const juce::File& file)
{
    const auto* row = media_kinds::find (file.getFileName().toStdString());
    return row != nullptr && (row->kind == MediaKind::sound || row->kind == MediaKind::video) && ! row->ownReader;
}

} // namespace core
