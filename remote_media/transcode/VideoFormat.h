#pragma once

#include "remote_media/TracklistEntry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace transcode
{

class Manager;

/** A format that makes a video from a sound file: the transcoder first converts the sound into the
    format's sound format, then asks the video format to make the video from it. The transcoder keeps
    one of each video format to look formats up; every conversion works on a copy of its own, so that
    conversions on several threads never share a tracklist. */
class VideoFormat
{
public:
    VideoFormat (juce::String name, juce::StringArray extensions);
    virtual ~VideoFormat() = default;

    /** A new format of the same kind, with an empty tracklist and the default closing slide count. */
    virtual std::unique_ptr<VideoFormat> createCopy() const = 0;

    void setTracklist (const juce::Array<remote_media::TracklistEntry>& entries) { tracklist = entries; }
    void setClosingSlideCount (int count) noexcept { closingSlideCount = count; }

    const juce::String& getName() const noexcept { return name; }
    const juce::StringArray& getFileExtensions() const noexcept { return extensions; }
    /** Whether the file's extension (with its dot) is one of the format's, in the same case. */
    bool canHandleFile (const juce::File& file) const;

    /** The format the sound is converted into before encode is called; null when none. */
    virtual juce::AudioFormat* getAudioFormat (const Manager& manager) const = 0;
    /** Makes the video at videoFile from the sound file; true when the whole video was written. */
    virtual bool encode (const juce::File& audioFile, const juce::File& videoFile) = 0;

protected:
    juce::Array<remote_media::TracklistEntry> tracklist;
    int closingSlideCount = 10;

private:
    const juce::String name;
    const juce::StringArray extensions;
};

} // namespace transcode
