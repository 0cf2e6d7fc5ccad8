#include "remote_media/transcode/UploadConverter.h"

#include "remote_media/ServiceManager.h"
#include "remote_media/transcode/Manager.h"

namespace transcode
{

namespace upload_converter
{
bool report (void* context, juce::int64 done, juce::int64 total)
{
    const auto& progress = *static_cast<const remote_media::MediaConverter::Progress*> (context);
    return progress == nullptr || progress (done, total);
}
} // namespace upload_converter

bool UploadConverter::canConvert (const juce::String& sourceName, const juce::String& targetName)
{
    return Manager::getInstance().canTranscode (sourceName, targetName);
}

bool UploadConverter::convert (const juce::String& sourcePath, const juce::String& destinationPath, int videoSetting,
                               const juce::Array<remote_media::TracklistEntry>& tracklist, Progress progress)
{
    // The site's setting for videos is the number of closing slides.
    auto job = Manager::getInstance().makeJob (sourcePath, destinationPath, videoSetting, tracklist);
    return job != nullptr && job->run (upload_converter::report, &progress);
}

void UploadConverter::connect (remote_media::ServiceManager& manager)
{
    // Lives as long as the process: upload tasks may still convert while the program ends.
    static auto* converter = new UploadConverter();
    remote_media::MediaConverter::install (converter);
    manager.setTranscodeCheck ([] (const juce::String& from, const juce::String& to)
                               { return Manager::getInstance().canTranscode (from, to); });
}

} // namespace transcode
