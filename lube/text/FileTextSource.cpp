/*
 * Opens the file and hands its stream to the base class for decoding, with no decompression or
 * extra buffer.
 */
#include "lube/text/FileTextSource.h"

namespace lube
{

namespace detail_file_text_source
{

core::Owned<juce::InputStream> open (const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);

    // A null stream stands for a failed open; the base class then has no characters to give.
    if (! stream->openedOk())
        return {};

    return core::Owned<juce::InputStream> (stream.release());
}

} // namespace detail_file_text_source

FileTextSource::FileTextSource (const juce::File& file)
    : InputStreamTextSource (detail_file_text_source::open (file))
{
}

} // namespace lube
