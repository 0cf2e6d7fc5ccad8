/*
 * Chooses and makes the source for a uri. The registered makers sit in one set for the whole
 * process behind a mutex; make works on a copy of that set and hands the uri to the first kind
 * that claims it. Cameras differ from the rest, as an open one is shared instead of made again.
 */
#include "video/sources/SourceKinds.h"

#include "base/vice/TextUtilities.h"
#include "video/sources/Source.h"
#include "video/sources/SourceUris.h"

#include <juce_core/juce_core.h>

namespace video
{

namespace source_kinds
{
Source* makeWith (const std::function<Source*()>& maker)
{
    return maker != nullptr ? maker() : nullptr;
}

Source* camera (const SourceKinds::Makers& makers, const std::string& uri)
{
    if (makers.findOpenCamera != nullptr)
        if (auto* shared = makers.findOpenCamera (uri))
        {
            // The lookup leaves the count alone, so the new user's reference is added here; it is
            // the one make's caller owns.
            shared->addReference (1);
            return shared;
        }
    return makeWith (makers.camera);
}

bool namesExistingFile (const std::string& uri)
{
    // The uri comes from a library or a pack: only strictly valid UTF-8 may become a path, and only
    // an absolute path can name a file of ours.
    const auto path = vice::textFromOutside (uri.data(), uri.size(), vice::InvalidUtf8::refuse);
    return path.has_value() && juce::File::isAbsolutePath (*path) && juce::File (*path).existsAsFile();
}
} // namespace source_kinds

std::mutex& SourceKinds::lock()
{
    static std::mutex mutex;
    return mutex;
}

// Built on the first call; both callers hold lock() while they use the reference.
SourceKinds::Makers& SourceKinds::makers()
{
    static Makers registered = builtIn();
    return registered;
}

void SourceKinds::setMakers (Makers newMakers)
{
    const std::lock_guard<std::mutex> guard (lock());
    makers() = std::move (newMakers);
}

SourceKinds::Makers SourceKinds::current()
{
    const std::lock_guard<std::mutex> guard (lock());
    return makers();
}

Source* SourceKinds::make (const std::string& uri, FrameCache* firstCache, FrameCache* secondCache)
{
    using namespace source_kinds;
    // The copy lets a maker run with the mutex free, so a slow one holds up nobody and one that
    // calls setMakers cannot deadlock.
    const auto kinds = current();
    if (uri.empty())
        return makeWith (kinds.empty);
    if (isDeviceUri (uri))
        return camera (kinds, uri);
    // A missing video file ends the search here with null; the later kinds are not tried.
    if (isVideoFile (uri))
        return namesExistingFile (uri) && kinds.videoFile != nullptr ? kinds.videoFile (firstCache, secondCache) : nullptr;
    if (isShaderFile (uri))
        return makeWith (kinds.shader);
    if (isImageFile (uri))
        return makeWith (kinds.image);
    if (isAudioOnlyFile (uri) || isRemoteTrackUri (uri))
        return nullptr;
    return isNoiseUri (uri) ? makeWith (kinds.noise) : nullptr;
}

} // namespace video
