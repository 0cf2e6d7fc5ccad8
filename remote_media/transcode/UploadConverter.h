#pragma once

#include "remote_media/MediaConverter.h"

namespace remote_media
{
class ServiceManager;
}

namespace transcode
{

/** The transcoder as the uploads reach it: which sites can take a recording once converted, and
    the conversion an upload task runs before it sends the file. */
class UploadConverter : public remote_media::MediaConverter
{
public:
    bool canConvert (const juce::String& sourceName, const juce::String& targetName) override;
    bool convert (const juce::String& sourcePath, const juce::String& destinationPath, int videoSetting,
                  const juce::Array<remote_media::TracklistEntry>& tracklist, Progress progress) override;

    /** Installs the process's converter for the upload tasks and lets the manager offer the sites a
        recording can be converted for. At start-up, once the manager exists, before uploads start. */
    static void connect (remote_media::ServiceManager& manager);
};

} // namespace transcode
