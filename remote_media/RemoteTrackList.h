#pragma once

#include "remote_media/RemoteTrack.h"

#include <vector>

namespace remote_media
{

/** What a site lists for a folder, a search or a track. */
struct RemoteTrackList
{
    std::vector<RemoteTrack> tracks;
    /** -1 when the site does not say. */
    int totalCount = 0;
    int offset = 0;
};

} // namespace remote_media
