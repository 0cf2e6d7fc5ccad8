/*
 * Keeps a juce::File behind the payload's pointer and converts it to and from its full path, with
 * a missing file treated as the empty one.
 */
#include "lube/model/FileType.h"

#include "lube/model/StringType.h"

namespace lube
{

const FileType& FileType::getInstance()
{
    static const FileType instance;
    return instance;
}

juce::File FileType::getFile (const ValueData& payload)
{
    const auto* file = get (payload);
    return file != nullptr ? *file : juce::File();
}

juce::String FileType::toText (const ValueData& payload) const
{
    return StringType::textForm (getFile (payload).getFullPathName());
}

bool FileType::fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const
{
    juce::String path;

    // A relative path would be resolved against whatever folder the process happens to be in.
    if (! StringType::readText (tokens, path) || (path.isNotEmpty() && ! juce::File::isAbsolutePath (path)))
        return false;

    // Reached only once the path is accepted, so a refused text leaves the held file alone. The
    // old file must go before setPointer overwrites its address.
    destroy (payload);
    payload.setPointer (path.isEmpty() ? new juce::File() : new juce::File (path));
    return true;
}

} // namespace lube
