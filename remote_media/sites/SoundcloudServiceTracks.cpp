/*
 * Lists SoundCloud's remote tracks and resolves the address a track is played from. browse picks
 * one listing by the search text or the path's prefix; request fetches the JSON, and addTracks
 * turns it into list entries. Folder entries carry paths that lead back into browse when opened.
 * Track entries carry a remote-track address, which getStreamURL later takes apart again, so the
 * two sides must agree on its form.
 */
#include "remote_media/sites/SoundcloudService.h"

#include "remote_media/JsonFromOutside.h"
#include "remote_media/WebRequests.h"
#include "remote_media/sites/SoundcloudTracks.h"

namespace remote_media
{

namespace soundcloud_browse
{
const juce::String root ("remote-track://SoundCloud/");
const char* const filter = "streamable,downloadable";

// Names are compared with case, and a repeated name keeps its last value.
juce::StringPairArray parameters (std::initializer_list<std::pair<const char*, juce::String>> pairs)
{
    juce::StringPairArray made (false);

    for (auto& p : pairs)
        made.set (p.first, p.second);

    return made;
}
} // namespace soundcloud_browse

// Sends the parameters in the address and returns the parsed answer. Callers test the result for
// an array or object before using it, so an answer of another shape simply lists nothing.
juce::var SoundcloudService::request (const juce::String& address, const juce::StringPairArray& parameters, const BrowseProgress& progress)
{
    // The address is taken as it stands, so a query it already holds is not split into separate
    // parameters.
    auto url = juce::URL::createWithoutParsing (address);

    for (auto& key : parameters.getAllKeys())
        url = url.withParameter (key, parameters[key]);

    juce::String headers;

    if (! token->needsSignIn())
        headers = "Authorization: OAuth " + token->getAccessToken (true);

    FormRequest formRequest (url);
    return parseJsonFromOutside (sendRequest (formRequest, progress, headers, "application/x-www-form-urlencoded", "GET", false, false, nullptr));
}

// The user id that trackEntry writes before the "@" of a stream address; empty when signed out,
// and then the address has no such part.
juce::String SoundcloudService::credential()
{
    return token->needsSignIn() ? juce::String() : token->getUserId();
}

// playableOnly drops tracks that are neither streamable nor downloadable. dropWithoutStream drops
// entries that ended up with no stream address; a track with only a uri still gets one and stays.
void SoundcloudService::addTracks (RemoteTrackList& list, const juce::var& tracks, const juce::String& path, const juce::String& who,
                                   bool playableOnly, bool dropWithoutStream)
{
    auto* array = tracks.getArray();

    // getArray gives null for anything but an array, so a failed or unexpected answer adds no
    // tracks.
    if (array == nullptr)
        return;

    for (auto& track : *array)
    {
        if (playableOnly && ! soundcloud_tracks::isPlayable (track))
            continue;

        auto entry = soundcloud_tracks::trackEntry (track, path, who, *this);

        if (! dropWithoutStream || entry.streamUri.isNotEmpty())
            list.tracks.push_back (std::move (entry));
    }
}

// The order of the tests matters: a search text wins over whatever path is given. Private lists
// asked for while signed out match no branch and come back empty; prepareBrowse is where the
// sign-in is offered.
RemoteTrackList SoundcloudService::browse (const juce::String& givenPath, bool wantFolders, bool wantTracks, const juce::String& searchText,
                                           int offset, int limit, BrowseProgress progress)
{
    using namespace soundcloud_browse;
    RemoteTrackList list;
    // No listing below sets a total, so it stays at -1.
    list.totalCount = -1;
    auto paging = soundcloud_tracks::pagingOf (offset, limit);
    list.offset = paging.x;

    // A credential in the path plays no part in what is listed.
    auto path = givenPath.contains ("@") ? "remote-track://" + givenPath.fromFirstOccurrenceOf ("@", false, false) : givenPath;
    auto signedIn = ! token->needsSignIn();
    // Used for the tracks and streams lists. Favorites and sets send no paging, so offset and
    // limit have no effect on what they return.
    auto pagingParameters = [&] { return parameters ({ { "limit", juce::String (paging.y) }, { "offset", juce::String (paging.x) }, { "filter", filter } }); };

    if (searchText.isNotEmpty() || path.startsWith (root + "search"))
        listSearch (list, path, searchText, paging, progress);
    else if (path == root)
        listRoot (list, wantFolders);
    else if (path.startsWith (root + "id/"))
    {
        // The id comes from the path, so it is escaped before it becomes part of the address:
        // "id/123" asks for /tracks/123.json.
        auto id = path.fromFirstOccurrenceOf (root + "id/", false, false);
        auto track = request (siteInfos.apiHost + "/tracks/" + juce::URL::addEscapeChars (id, false) + ".json",
                              parameters ({ { "client_id", siteInfos.clientId }, { "filter", filter } }), progress);

        // The single track is wrapped in an array so that it can go through addTracks like the
        // others. An unplayable track is not refused here as long as it has an address.
        if (track.isObject())
            addTracks (list, juce::var (juce::Array<juce::var> { track }), path, credential(), false, true);
    }
    else if (path.startsWith (root + "explore"))
        listExplore (list, path, wantFolders, wantTracks, paging, progress);
    else if (path.startsWith (root + "tracks") && wantTracks && signedIn)
        addTracks (list, request (siteInfos.apiHost + "/me/tracks.json", pagingParameters(), progress), path, credential(), true, false);
    else if (path.startsWith (root + "streams") && wantTracks && signedIn)
    {
        // Each activity holds its track under "origin", so those are collected first. An activity
        // without one yields a void value, which the playable test in addTracks drops.
        auto set = pagingParameters();
        set.set ("type", "track");
        auto activities = request (siteInfos.apiHost + "/me/activities/tracks/affiliated.json", set, progress)["collection"];
        juce::Array<juce::var> origins;

        if (auto* array = activities.getArray())
            for (auto& activity : *array)
                origins.add (activity["origin"]);

        addTracks (list, juce::var (origins), path, credential(), true, false);
    }
    else if (path.startsWith (root + "sets") && signedIn)
        listSets (list, path, wantFolders, wantTracks, progress);
    else if (path.startsWith (root + "favorites") && wantTracks && signedIn)
        addTracks (list, request (siteInfos.apiHost + "/me/favorites.json", parameters ({ { "filter", filter } }), progress),
                   path, credential(), true, true);
    else if (path.startsWith ("http"))
        listPage (list, path, progress);

    return list;
}

void SoundcloudService::listSearch (RemoteTrackList& list, const juce::String& path, const juce::String& searchText,
                                    juce::Point<int> paging, const BrowseProgress& progress)
{
    using namespace soundcloud_browse;
    // A typed search comes before one in the path. The path "search/jazz" gives "jazz", while a
    // bare "search" gives an empty text and no request is made.
    auto text = searchText.isNotEmpty() ? searchText : path.fromFirstOccurrenceOf (root + "search/", false, false);

    if (text.isEmpty())
        return;

    auto set = parameters ({ { "client_id", siteInfos.clientId } });

    if (auto term = soundcloud_tracks::searchTermOf (text))
        set.set ("q", *term);

    set.set ("limit", juce::String (paging.y));
    set.set ("offset", juce::String (paging.x));
    set.set ("filter", filter);
    addTracks (list, request (siteInfos.apiHost + "/tracks.json", set, progress), path, credential(), true, true);
}

void SoundcloudService::listRoot (RemoteTrackList& list, bool wantFolders)
{
    if (! wantFolders)
        return;

    // The tracks flag decides which kind of content an entry announces: tracks when true, folders
    // when false. Each path must match a prefix that browse tests for, or opening the folder lists
    // nothing.
    struct Folder { const char* title; const char* path; bool tracks; };
    const Folder folders[] = { { "Stream", "streams", true }, { "Playlists", "sets", false }, { "Favorites", "favorites", true },
                               { "Tracks", "tracks", true }, { "Explore", "explore", false } };

    for (auto& folder : folders)
    {
        RemoteTrack entry;
        entry.service = this;
        entry.title = folder.title;
        entry.path = soundcloud_browse::root + folder.path;
        entry.hasTracks = folder.tracks;
        entry.hasFolders = ! folder.tracks;
        list.tracks.push_back (std::move (entry));
    }
}

// Works on two levels: without a genre in the path it lists the genres as folders, with one it
// lists that genre's top chart.
void SoundcloudService::listExplore (RemoteTrackList& list, const juce::String& path, bool wantFolders, bool wantTracks,
                                     juce::Point<int> paging, const BrowseProgress& progress)
{
    using namespace soundcloud_browse;
    auto genre = path.fromFirstOccurrenceOf (root + "explore/", false, false);

    if (genre.isEmpty() && wantFolders)
    {
        for (auto& row : soundcloud_tracks::genreRows())
        {
            RemoteTrack entry;
            entry.service = this;
            // The row "soundcloud:genres:house;House" gives the title "House" and a path ending in
            // "explore/soundcloud:genres:house", from which the next call reads the genre.
            entry.title = row.fromFirstOccurrenceOf (";", false, false);
            entry.path = path + "/" + row.upToFirstOccurrenceOf (";", false, false);
            entry.hasTracks = true;
            list.tracks.push_back (std::move (entry));
        }
    }
    else if (genre.isNotEmpty() && wantTracks)
    {
        auto set = parameters ({ { "kind", "top" }, { "genre", genre }, { "client_id", siteInfos.clientId },
                                 { "limit", juce::String (paging.y) }, { "offset", juce::String (paging.x) }, { "filter", filter } });
        // Charts come from a host of their own, and each item holds its track under "track".
        auto collection = request (siteInfos.chartsHost + "/charts", set, progress)["collection"];
        juce::Array<juce::var> tracks;

        if (auto* array = collection.getArray())
            for (auto& item : *array)
                tracks.add (item["track"]);

        // The empty credential keeps the user id out of these entries, so getStreamURL adds no
        // token for them.
        addTracks (list, juce::var (tracks), path, {}, true, false);
    }
}

// Both levels ask for all the user's playlists: without an id in the path each becomes a folder,
// with one only the matching playlist's tracks are listed.
void SoundcloudService::listSets (RemoteTrackList& list, const juce::String& path, bool wantFolders, bool wantTracks,
                                  const BrowseProgress& progress)
{
    using namespace soundcloud_browse;
    auto playlistId = path.fromFirstOccurrenceOf (root + "sets/", false, false);
    auto playlists = request (siteInfos.apiHost + "/me/playlists.json", parameters ({ { "filter", filter } }), progress);
    auto* array = playlists.getArray();

    if (array == nullptr)
        return;

    for (auto& playlist : *array)
    {
        // Ids are compared as text, since the path holds text while the JSON may hold a number.
        if (playlistId.isEmpty() && wantFolders)
        {
            RemoteTrack entry;
            entry.service = this;
            entry.title = playlist["title"].toString();
            entry.path = root + "sets/" + playlist["id"].toString();
            entry.hasTracks = true;
            list.tracks.push_back (std::move (entry));
        }
        else if (playlistId.isNotEmpty() && wantTracks && playlist["id"].toString() == playlistId)
        {
            addTracks (list, playlist["tracks"], path, credential(), true, true);
        }
    }
}

// Lets the API resolve a web page's address. An answer with a tracks array is listed as a set; any
// other object is treated as one track.
void SoundcloudService::listPage (RemoteTrackList& list, const juce::String& path, const BrowseProgress& progress)
{
    auto answer = request (siteInfos.apiHost + "/resolve.json",
                           soundcloud_browse::parameters ({ { "client_id", siteInfos.clientId }, { "url", path } }), progress);

    if (answer["tracks"].isArray())
        addTracks (list, answer["tracks"], path, {}, true, true);
    else if (answer.isObject())
        addTracks (list, juce::var (juce::Array<juce::var> { answer }), path, token->getUserId(), false, true);
}

juce::URL SoundcloudService::getStreamURL (const juce::String& uri, juce::String& headersOut)
{
    auto rest = uri.fromFirstOccurrenceOf ("remote-track://", false, false);
    juce::String who;

    if (rest.contains ("@"))
    {
        who = rest.upToFirstOccurrenceOf ("@", false, false);
        rest = rest.fromFirstOccurrenceOf ("@" + getName() + "/", false, true);
    }
    else
    {
        // Cuts the site's name and the slash after it: 11 characters for "SoundCloud".
        rest = rest.substring (getName().length() + 1);
    }

    if (rest.startsWith ("uri="))
    {
        // A "uri=" address names the track, not its data, so one more request is needed to find
        // that. Streaming is preferred to downloading; when neither is allowed, rest becomes empty
        // and so does the returned URL.
        auto resolved = request (rest.substring (4), soundcloud_browse::parameters ({ { "client_id", siteInfos.clientId } }), nullptr);
        rest = resolved["streamable"].equals (juce::var (true)) ? resolved["stream_url"].toString()
             : resolved["downloadable"].equals (juce::var (true)) ? resolved["download_url"].toString() : juce::String();
    }

    if (rest.isEmpty())
        return {};

    // The token is sent only for tracks marked private; others are fetched with the client id
    // alone.
    if (! token->needsSignIn() && who.startsWith ("private:"))
        headersOut << "Authorization: OAuth " << token->getAccessToken (true);

    // The parameter is appended as text and the result is not parsed, so a query already in the
    // data address stays exactly as the site gave it.
    return juce::URL::createWithoutParsing (soundcloud_tracks::withQueryParameter (rest, "client_id", siteInfos.clientId));
}

} // namespace remote_media
