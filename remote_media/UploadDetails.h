#pragma once

#include "remote_media/TracklistEntry.h"

#include <juce_graphics/juce_graphics.h>

namespace remote_media
{

/** What one upload sends: the part every site shares. Each site's details extend it with the
    site's own choices; a value, copied whole. */
struct UploadDetails
{
    UploadDetails() = default;
    UploadDetails (const UploadDetails&) = default;
    UploadDetails& operator= (const UploadDetails&) = default;
    virtual ~UploadDetails() = default;

    juce::Array<TracklistEntry> getTracklist() const { return tracklist; }

    /** The file sent; when it is not the source file, the upload first converts the source into it
        and deletes it afterwards. */
    juce::String uploadFile;
    /** The recording's own file. */
    juce::String sourceFile;
    juce::String title;
    juce::String description;
    /** Null when there is none. */
    juce::Image artwork;
    /** Send the program's own artwork instead of artwork. */
    bool useDefaultArtwork = false;
    /** Show the progress window while the upload runs. */
    bool showProgress = false;
    /** Show the result in a window of its own when the upload ended. */
    bool showResult = false;
    /** Handed unchanged to the conversion that makes a video from an audio recording. */
    int videoSetting = 0;
    juce::StringArray userTags;
    /** The program's tags, always after the user's. */
    juce::StringArray fixedTags;
    juce::Array<TracklistEntry> tracklist;
    /** Most tags the site takes, user and fixed together; -1: no limit. */
    int maxTags = -1;
};

/** The user's tags that fit beside the fixed ones: all of them without a limit, else the first
    (maxTags - fixed tags), none when that is 0 or less. */
inline juce::StringArray limitUserTags (const juce::StringArray& tags, int maxTags, int fixedTagCount)
{
    if (maxTags < 0)
        return tags;

    juce::StringArray kept (tags);
    kept.removeRange (juce::jmax (0, maxTags - fixedTagCount), kept.size());
    return kept;
}

} // namespace remote_media
