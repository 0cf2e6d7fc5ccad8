#include "engine/packs/MediaFilters.h"

#include "base/core/MediaKinds.h"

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

bool isKind (const juce::File& file, core::MediaKind kind)
{
    return core::MediaKinds::ofFile (file) == kind;
}
} // namespace media_filters

bool MediaFilters::isMedia (const juce::File& file, bool videoProduct)
{
    using core::MediaKind;
    const auto kind = core::MediaKinds::ofFile (file);

    // The audio product takes what may carry sound: a video file's sound track is played there.
    if (kind == MediaKind::sound || kind == MediaKind::video)
        return true;

    if (! videoProduct)
        return kind == MediaKind::sequence;

    return kind == MediaKind::picture || kind == MediaKind::generator;
}

bool MediaFilters::isSequence (const juce::File& file)
{
    return media_filters::isKind (file, core::MediaKind::sequence);
}

bool MediaFilters::isGenerator (const juce::File& file)
{
    return media_filters::isKind (file, core::MediaKind::generator);
}

bool MediaFilters::isPicture (const juce::File& file)
{
    return media_filters::isKind (file, core::MediaKind::picture);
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
