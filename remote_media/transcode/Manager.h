#pragma once

#include "remote_media/TracklistEntry.h"
#include "remote_media/transcode/Job.h"
#include "remote_media/transcode/VideoFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace transcode
{

/** Converts one media file into another before it is uploaded or imported: a sound file into
    another sound format, or into a video of still slides. Owns the formats; each conversion is a
    job run once on its caller's thread. Any thread; the format lists never change. */
class Manager
{
public:
    /** The process's transcoder, made on first use and kept until the process ends. */
    static Manager& getInstance();

    /** Whether a file named like sourceName can be converted into one named like targetName (file
        names or extensions with their dot; case is ignored). */
    bool canTranscode (const juce::String& sourceName, const juce::String& targetName) const;

    /** A conversion of sourcePath into destinationPath, or null when no format reads the source or
        writes the destination. The tracklist and closing slide count are used only for videos. */
    std::unique_ptr<Job> makeJob (const juce::String& sourcePath, const juce::String& destinationPath, int closingSlideCount,
                                  juce::Array<remote_media::TracklistEntry> tracklist) const;

    /** The output sound format whose extensions hold the given one (with its dot); null when none. */
    juce::AudioFormat* findOutputFormatFor (const juce::String& extension) const;

private:
    Manager();

    static bool listsExtension (const juce::StringArray& extensions, const juce::String& extension);
    static juce::String extensionOf (const juce::String& name);
    static juce::AudioFormat* findFormatFor (const juce::OwnedArray<juce::AudioFormat>& formats, const juce::File& file);

    juce::OwnedArray<juce::AudioFormat> inputFormats;
    juce::OwnedArray<juce::AudioFormat> outputFormats;
    juce::OwnedArray<VideoFormat> videoFormats;

    JUCE_DECLARE_NON_COPYABLE (Manager)
};

} // namespace transcode
