#include "engine/packs/MediaFilters.h"

namespace marlowfen_engine
{

namespace media_filters
{
bool hasExtensionIn (const juce::File& file, const char* list)
{
    const auto extension = file.getFileExtension().toLowerCase().fromFirstOccurrenceOf (".", false, false);

    if (extension.isEmpty())
        return false;

    return juce::StringArray::fromTokens (list, ";", {}).contains (extension);
}

constexpr const char* soundOnly = "wav;aif;aiff;mp3;m4a;aac;flac;ogg;wma";
constexpr const char* video = "avi;mpg;mpeg;m2v;m4v;mkv;vob;flv;divx;mov;webm;wmv";
constexpr const char* pictures = "jpg;jpeg;png;bmp;gif";
} // namespace media_filters

bool MediaFilters::isMedia (const juce::File& file, bool videoProduct)
{
    using namespace media_filters;

    if (hasExtensionIn (file, soundOnly) || hasExtensionIn (file, "mp4"))
        return true;

    if (! videoProduct)
        return isSequence (file);

    return hasExtensionIn (file, video) || isPicture (file) || isGenerator (file);
}

bool MediaFilters::isSoundOnly (const juce::File& file)
{
    return media_filters::hasExtensionIn (file, media_filters::soundOnly);
}

bool MediaFilters::isSequence (const juce::File& file)
{
    return media_filters::hasExtensionIn (file, "mid;midi");
}

bool MediaFilters::isGenerator (const juce::File& file)
{
    return media_filters::hasExtensionIn (file, "glsl");
}

bool MediaFilters::isPicture (const juce::File& file)
{
    return media_filters::hasExtensionIn (file, media_filters::pictures);
}

bool MediaFilters::isPackArchive (const juce::File& file)
{
    return media_filters::hasExtensionIn (file, "zip;zvkl;zvkv");
}

bool MediaFilters::isJson (const juce::File& file)
{
    return media_filters::hasExtensionIn (file, "json");
}

} // namespace marlowfen_engine
