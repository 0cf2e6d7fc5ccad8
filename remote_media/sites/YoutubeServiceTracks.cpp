#include "remote_media/sites/YoutubeService.h"

#include "remote_media/JsonFromOutside.h"
#include "remote_media/OutsideQuery.h"
#include "remote_media/WebRequests.h"

namespace remote_media
{

// The addresses here are joined from raw text without escaping, so an id with "&", "/" or "#" must
// be refused.
bool YoutubeService::isVideoId (const juce::String& id)
{
    return id.isNotEmpty() && id.length() <= 64
           && id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}

RemoteTrackList YoutubeService::browse (const juce::String& path, bool, bool, const juce::String&, int, int, BrowseProgress)
{
    RemoteTrackList list;

    if (! path.startsWith ("http"))
        return list;

    // From "watch?v=abc_1&t=5#top" this leaves "v=abc_1&t=5", and the id is "abc_1".
    auto query = parseQueryFromOutside (path.fromFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false));
    auto id = query ? query->getValue ("v", {}) : juce::String();

    if (! isVideoId (id))
        return list;

    auto feed = parseJsonFromOutside (getRequest (juce::URL::createWithoutParsing (siteInfos.feedHost + "/feeds/api/videos/" + id
                                                                                    + "?fields=title,author&alt=json"), false));
    auto entry = feed["entry"];
    auto title = entry["title"]["$t"];
    auto* authors = entry["author"].getArray();
    auto artist = authors != nullptr && ! authors->isEmpty() ? authors->getReference (0)["name"]["$t"] : juce::var();

    // The track is listed even when the feed gave no entry; its title and artist are then empty.
    RemoteTrack track;
    track.service = this;
    track.title = title.toString();
    track.path = track.streamUri = "remote-track://" + getName() + "/" + id;
    track.idUri = "remote-track://" + getName() + "/id/" + id;
    track.properties.set ("artist", artist);
    track.properties.set ("title", title);
    list.tracks.push_back (std::move (track));
    return list;
}

juce::URL YoutubeService::getStreamURL (const juce::String& uri, juce::String&)
{
    // Drops the scheme, then the service name and its slash, leaving "abc_1". The idUri form
    // leaves "id/abc_1", which isVideoId() refuses for its slash.
    auto id = uri.fromFirstOccurrenceOf ("remote-track://", false, false).substring (getName().length() + 1);

    if (! isVideoId (id))
        return {};

    auto chosen = chooseStream (id, {});
    return chosen.isEmpty() ? juce::URL() : juce::URL::createWithoutParsing (chosen);
}

juce::String YoutubeService::chooseStream (const juce::String& videoId, const juce::String& preferredType)
{
    auto answer = getRequest (juce::URL::createWithoutParsing (siteInfos.webHost + "/get_video_info?video_id=" + videoId
                                                               + "&el=vevo&el=embedded&asv=2&sts=15902"), false);
    auto info = parseQueryFromOutside (answer.trim());

    if (! info || info->getValue ("status", {}) == "fail")
        return {};

    // The value is a comma-separated list in which each piece is again a query, so each is parsed
    // a second time below.
    juce::StringArray pieces;
    pieces.addTokens (info->getValue ("url_encoded_fmt_stream_map", {}), ",", "'");
    juce::String chosen;

    for (int i = 0; i < pieces.size(); ++i)
    {
        auto stream = parseQueryFromOutside (pieces[i]);

        if (! stream)
            continue;

        // The first piece is the fallback and each later match replaces it: for types A, B, B and
        // a preferred B the third wins. If the first piece can't be parsed, only a match can
        // supply an address.
        if (chosen.isEmpty() && i == 0)
            chosen = stream->getValue ("url", {});
        else if (stream->getValue ("type", {}) == preferredType)
            chosen = stream->getValue ("url", {});
    }

    return chosen;
}

} // namespace remote_media
