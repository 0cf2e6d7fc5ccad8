/*
 * Holds a video format's fixed name and extensions; with ".webm" listed, "a.webm" matches, while
 * "a.WEBM" does not.
 */
#include "remote_media/transcode/VideoFormat.h"

namespace transcode
{

VideoFormat::VideoFormat (juce::String formatName, juce::StringArray fileExtensions)
    : name (std::move (formatName)), extensions (std::move (fileExtensions))
{
}

bool VideoFormat::canHandleFile (const juce::File& file) const
{
    return extensions.contains (file.getFileExtension(), false);
}

} // namespace transcode
