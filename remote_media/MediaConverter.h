#pragma once

#include "remote_media/TracklistEntry.h"

#include <functional>

namespace remote_media
{

/** The conversion of a recording into a file a site takes, as the uploads need it. The program's
    transcoder installs itself here at start-up; until one is installed nothing can be converted,
    and an upload that needs a conversion fails rather than send a file the site does not take. */
class MediaConverter
{
public:
    /** Samples (or units) done and the total; false stops the conversion. */
    using Progress = std::function<bool (juce::int64 done, juce::int64 total)>;

    virtual ~MediaConverter() = default;

    /** Whether a file named like the source (or a bare extension) can be made into one named like
        the target. */
    virtual bool canConvert (const juce::String& sourceName, const juce::String& targetName) = 0;

    /** Any thread, blocking. Writes the destination; true only when the whole source was converted.
        videoSetting and the tracklist shape a video made from an audio recording. */
    virtual bool convert (const juce::String& sourcePath, const juce::String& destinationPath, int videoSetting,
                          const juce::Array<TracklistEntry>& tracklist, Progress progress) = 0;

    /** The installed converter, or null. Any thread. */
    static MediaConverter* get();
    /** Installs the converter (not owned; null removes it). Before uploads start or after they end. */
    static void install (MediaConverter* converter);
};

} // namespace remote_media
