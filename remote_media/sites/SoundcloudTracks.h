#pragma once

#include "remote_media/RemoteTrack.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace remote_media
{

class Service;

/** How SoundCloud's answers become remote tracks. Any thread. */
namespace soundcloud_tracks
{

/** Offset -1 becomes 0 and at most 8000; limit -1 becomes 200, then 1 to 200. */
juce::Point<int> pagingOf (int offset, int limit);

/** A track that may be streamed or downloaded. */
bool isPlayable (const juce::var& track);

/** The entry of a track object listed under the path; the credential is the signed-in user's id,
    or empty. */
RemoteTrack trackEntry (const juce::var& track, const juce::String& browsedPath, const juce::String& credential, Service& site);

/** The moment of a "created_at" text ("2014/07/05 08:09:10 +0000"), in milliseconds since 1970,
    its zone honoured; a text without a zone is taken as UTC. Nothing for a text of another form. */
std::optional<juce::int64> readCreatedAt (const juce::String& text);

/** "soundcloud:genres:<code>;<name>" for each of the 43 genres, in order. */
const juce::StringArray& genreRows();

/** The "q" of a search text: the value of its "query" parameter when it has one ("query=" read as
    an address query), nothing when it names "query=" only as another parameter, else the text. */
std::optional<juce::String> searchTermOf (const juce::String& text);

/** The address with one more query parameter, whether or not it has a query already. */
juce::String withQueryParameter (const juce::String& address, const juce::String& name, const juce::String& value);

} // namespace soundcloud_tracks

} // namespace remote_media
