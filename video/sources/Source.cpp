/*
 * Holds what the kinds of source share: the count of live objects, the storing of the uri ahead of
 * doOpen, and the factory that has SourceKinds choose a kind.
 */
#include "video/sources/Source.h"

#include "video/sources/SourceKinds.h"

namespace video
{

namespace source
{
std::atomic<int> liveCount { 0 };
} // namespace source

Source::Source()
{
    source::liveCount.fetch_add (1);
}

Source::~Source()
{
    source::liveCount.fetch_sub (1);
}

int Source::getLiveCount() noexcept
{
    return source::liveCount.load();
}

bool Source::open (const std::string& newUri, bool flag)
{
    uri = newUri;
    return doOpen (newUri, flag);
}

bool Source::setSize (int width, int height)
{
    return setWidth (width) && setHeight (height);
}

Source* Source::createForUri (std::string uri, bool openFlag, bool openNow, bool loadNow, FrameCache* firstCache,
                              FrameCache* secondCache, SamplerCoreRenderTree* owner)
{
    auto* made = SourceKinds::make (uri, firstCache, secondCache);
    if (made == nullptr)
        return nullptr;
    // Opening comes before loading, since a kind's load may rely on what doOpen set. The results
    // are not passed on: the object is returned even when a step answers false.
    if (openNow)
        made->open (uri, openFlag);
    if (loadNow)
        made->load (uri);
    if (owner != nullptr)
        made->setOwner (owner);
    return made;
}

} // namespace video
