/*
 * Chooses the formats that take part in a conversion and hands back a job ready to run.
 * canTranscode answers from names alone, while makeJob finds an input format, then a sound or
 * video output, and builds the job from them. Jobs hold references to formats owned here, which
 * stay valid because the instance is never destroyed. Nothing changes the lists after the
 * constructor, so threads read them without a lock.
 */
#include "remote_media/transcode/Manager.h"

#include "remote_media/ffmpegutils/FfmpegAudioFormat.h"
#include "remote_media/transcode/WebmFormat.h"

namespace transcode
{

Manager::Manager()
{
    inputFormats.add (new juce::WavAudioFormat());
    inputFormats.add (new juce::AiffAudioFormat());
    inputFormats.add (new juce::FlacAudioFormat());
    inputFormats.add (new juce::OggVorbisAudioFormat());
    // Searches take the first match, so this format is asked only about files that the four before
    // it refuse.
    inputFormats.add (new ffmpegutils::FfmpegAudioFormat());

    outputFormats.add (new juce::WavAudioFormat());
    outputFormats.add (new juce::AiffAudioFormat());
    outputFormats.add (new juce::FlacAudioFormat());
    outputFormats.add (new juce::OggVorbisAudioFormat());

    videoFormats.add (new WebmFormat());
}

Manager& Manager::getInstance()
{
    // Never deleted: conversions may run on other threads while the program ends.
    static auto* instance = new Manager();
    return *instance;
}

juce::String Manager::extensionOf (const juce::String& name)
{
    const auto dot = name.lastIndexOfChar ('.');
    // "live.set.wav" gives ".wav"; a name with no dot comes back whole, so "wav" stays "wav" and
    // does not match a listed ".wav".
    return dot >= 0 ? name.substring (dot) : name;
}

bool Manager::listsExtension (const juce::StringArray& extensions, const juce::String& extension)
{
    return extensions.contains (extension, true);
}

bool Manager::canTranscode (const juce::String& sourceName, const juce::String& targetName) const
{
    const auto source = extensionOf (sourceName);
    const auto target = extensionOf (targetName);
    const auto lists = [] (const auto& formats, const juce::String& extension)
    {
        for (auto* format : formats)
            if (listsExtension (format->getFileExtensions(), extension))
                return true;

        return false;
    };

    return lists (inputFormats, source) && (lists (outputFormats, target) || lists (videoFormats, target));
}

juce::AudioFormat* Manager::findFormatFor (const juce::OwnedArray<juce::AudioFormat>& formats, const juce::File& file)
{
    for (auto* format : formats)
        if (format->canHandleFile (file))
            return format;

    return nullptr;
}

juce::AudioFormat* Manager::findOutputFormatFor (const juce::String& extension) const
{
    for (auto* format : outputFormats)
        if (listsExtension (format->getFileExtensions(), extension))
            return format;

    return nullptr;
}

std::unique_ptr<Job> Manager::makeJob (const juce::String& sourcePath, const juce::String& destinationPath, int closingSlideCount,
                                       juce::Array<remote_media::TracklistEntry> tracklist) const
{
    auto* input = findFormatFor (inputFormats, juce::File (sourcePath));

    if (input == nullptr)
        return nullptr;

    const juce::File destination (destinationPath);

    // Sound formats are tried first, so a video format is reached only when none of them takes the
    // destination.
    if (auto* output = findFormatFor (outputFormats, destination))
        return std::make_unique<Job> (sourcePath, *input, destinationPath, *output, nullptr);

    for (auto* prototype : videoFormats)
    {
        if (! prototype->canHandleFile (destination))
            continue;

        // The listed video formats are shared prototypes: the slide count and tracklist go into a
        // copy that the job then owns, so jobs made side by side do not overwrite each other's
        // settings.
        auto video = prototype->createCopy();
        video->setClosingSlideCount (closingSlideCount);
        video->setTracklist (tracklist);
        auto* sound = video->getAudioFormat (*this);
        return sound != nullptr ? std::make_unique<Job> (sourcePath, *input, destinationPath, *sound, std::move (video)) : nullptr;
    }

    return nullptr;
}

} // namespace transcode
