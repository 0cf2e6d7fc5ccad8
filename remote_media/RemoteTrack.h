#pragma once

#include "base/core/Ref.h"

#include <juce_core/juce_core.h>

namespace remote_media
{

class Service;

/** One entry of a site's listing: a folder to browse or a track to play. */
struct RemoteTrack
{
    core::Ref<Service> service;
    /** "remote-track://<site>/id/<id>", tracks only. */
    juce::String idUri;
    /** A folder's URI to browse; a track's parent path, "/" and its id. */
    juce::String path;
    /** The playable remote-track URI; empty for folders. */
    juce::String streamUri;
    juce::String title;
    bool hasTracks = false, hasFolders = false;
    juce::NamedValueSet properties;
};

} // namespace remote_media
