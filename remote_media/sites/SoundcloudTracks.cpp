/*
 * Helpers that turn SoundCloud's JSON and browse input into the program's own values, without
 * making requests. trackEntry is the centre: it builds a RemoteTrack with its addresses and
 * properties, using dataAddressOf, setProperties and readCreatedAt. The rest serve the service's
 * listings with paging limits, genre rows, search terms and query parameters. Values that cannot
 * be read come back empty or as nullopt.
 */
#include "remote_media/sites/SoundcloudTracks.h"

#include "remote_media/OutsideQuery.h"
#include "remote_media/Service.h"

namespace remote_media::soundcloud_tracks
{

// x is the offset and y the limit; -1 stands for "not given". So (-1, -1) becomes (0, 200), and
// (9000, 500) is cut to (8000, 200). A limit of 0 becomes 1.
juce::Point<int> pagingOf (int offset, int limit)
{
    return { juce::jlimit (0, 8000, offset == -1 ? 0 : offset), juce::jlimit (1, 200, limit == -1 ? 200 : limit) };
}

bool isPlayable (const juce::var& track)
{
    return track["downloadable"].equals (juce::var (true)) || track["streamable"].equals (juce::var (true));
}

namespace track_entry
{

// The streamable flag decides first. If it is set but stream_url is missing, the result is empty
// and trackEntry turns to the track's uri.
juce::String dataAddressOf (const juce::var& track)
{
    if (track["streamable"].equals (juce::var (true)))
        return track["stream_url"].toString();

    if (track["downloadable"].equals (juce::var (true)))
        return track["download_url"].toString();

    return {};
}

void setProperties (RemoteTrack& entry, const juce::var& track)
{
    auto& p = entry.properties;
    p.set ("artist", track["user"]["username"]);
    p.set ("title", track["title"]);
    p.set ("duration", track["duration"]);
    p.set ("bpm", track["bpm"]);
    p.set ("key", track["key_signature"]);
    p.set ("genre", track["genre"]);
    p.set ("permalink", track["permalink_url"]);
    p.set ("year", track["release_year"]);
    p.set ("label", track["label_name"]);

    auto artwork = track["artwork_url"];

    if (artwork.isString())
    {
        p.set ("artworkUrl", artwork);
        // "cover-large.jpg" becomes "cover-t300x300.jpg"; an address without "-large" is kept
        // unchanged.
        p.set ("artworkUrl-big", artwork.toString().replace ("-large", "-t300x300"));
    }
    else
    {
        // Without artwork the user's picture takes its place, and no big version is set.
        p.set ("artworkUrl", track["user"]["avatar_url"]);
    }

    // An unreadable date leaves the property unset, so it cannot be taken for a real time.
    if (auto created = readCreatedAt (track["created_at"].toString()))
        p.set ("dateCreated", *created);
}

} // namespace track_entry

RemoteTrack trackEntry (const juce::var& track, const juce::String& browsedPath, const juce::String& credential, Service& site)
{
    RemoteTrack entry;
    auto name = site.getName();
    auto id = track["id"].toString();
    entry.title = track["title"].toString();
    entry.path = browsedPath + "/" + id;
    entry.service = &site;

    auto data = track_entry::dataAddressOf (track);
    auto uri = track["uri"].toString();
    // With credential "7" a private track gets "private:7@" and any other "7@". getStreamURL looks
    // for the "private:" part to decide whether to send the token.
    auto who = credential.isEmpty() ? juce::String()
             : (track["sharing"].toString() == "private" ? "private:" + credential : credential) + "@";

    // Without a data address the uri is stored, to be resolved at playing time. With neither,
    // streamUri stays empty, and addTracks can drop the entry for it.
    if (data.isNotEmpty())
        entry.streamUri = "remote-track://" + who + name + "/" + data;
    else if (uri.isNotEmpty())
        entry.streamUri = "remote-track://" + name + "/uri=" + uri;

    // browse recognises this form by its "id/" prefix and fetches the single track again.
    entry.idUri = "remote-track://" + name + "/id/" + id;
    track_entry::setProperties (entry, track);
    return entry;
}

// Returns milliseconds since 1970 in UTC: "2014/03/01 12:30:00 +0200" is read as 10:30 UTC on that
// day.
std::optional<juce::int64> readCreatedAt (const juce::String& text)
{
    auto parts = juce::StringArray::fromTokens (text.trim(), " ", {});
    // StringArray gives an empty string for an index past its end, so parts can be indexed here
    // before its size is checked below.
    auto date = juce::StringArray::fromTokens (parts[0], "/", {});
    auto time = juce::StringArray::fromTokens (parts[1], ":", {});

    if (parts.size() < 2 || date.size() != 3 || time.size() != 3)
        return std::nullopt;

    // Only digits are let through, at most four, so signs are refused and the conversion to int
    // cannot overflow.
    for (auto* field : { &date, &time })
        for (auto& number : *field)
            if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 4)
                return std::nullopt;

    auto month = date[1].getIntValue(), day = date[2].getIntValue();

    // A second of 60 is allowed, as in a leap second.
    if (month < 1 || month > 12 || day < 1 || day > 31 || time[0].getIntValue() > 23 || time[1].getIntValue() > 59 || time[2].getIntValue() > 60)
        return std::nullopt;

    // The moment in UTC, then the zone's offset taken off: "+0200" is two hours ahead of UTC.
    juce::Time utc (date[0].getIntValue(), month - 1, day, time[0].getIntValue(), time[1].getIntValue(), time[2].getIntValue(), 0, false);
    // A missing zone gives an empty string and counts as UTC, like "Z" and "UTC"; other zone names
    // are refused.
    auto zone = parts[2];
    int offsetMinutes = 0;

    // "-0330" gives -(3 * 60 + 30) = -210 minutes, and subtracting that below moves the time 210
    // minutes later.
    if (zone.length() == 5 && (zone[0] == '+' || zone[0] == '-') && zone.substring (1).containsOnly ("0123456789"))
        offsetMinutes = (zone[0] == '-' ? -1 : 1) * (zone.substring (1, 3).getIntValue() * 60 + zone.substring (3).getIntValue());
    else if (zone.isNotEmpty() && zone != "Z" && zone != "UTC")
        return std::nullopt;

    return utc.toMilliseconds() - (juce::int64) offsetMinutes * 60000;
}

// Built at the first call and then shared by reference. Each row is an id, a semicolon and a
// title; listExplore splits at the first semicolon, so an id must not contain one.
const juce::StringArray& genreRows()
{
    static const juce::StringArray rows = []
    {
        const char* const genres[][2] = {
            { "all-music", "All music genres" }, { "all-audio", "All audio genres" }, { "alternativerock", "Alternative Rock" },
            { "ambient", "Ambient" }, { "classical", "Classical" }, { "country", "Country" }, { "danceedm", "Dance & EDM" },
            { "dancehall", "Dancehall" }, { "deephouse", "Deep House" }, { "disco", "Disco" }, { "drumbass", "Drum & Bass" },
            { "dubstep", "Dubstep" }, { "electronic", "Electronic" }, { "folksingersongwriter", "Folk & Singer-Songwriter" },
            { "hiphoprap", "Hip-hop & Rap" }, { "house", "House" }, { "indie", "Indie" }, { "jazzblues", "Jazz & Blues" },
            { "latin", "Latin" }, { "metal", "Metal" }, { "piano", "Piano" }, { "pop", "Pop" }, { "rbsoul", "R&B & Soul" },
            { "reggae", "Reggae" }, { "reggaeton", "Reggaeton" }, { "rock", "Rock" }, { "soundtrack", "Soundtrack" },
            { "techno", "Techno" }, { "trance", "Trance" }, { "trap", "Trap" }, { "triphop", "Triphop" }, { "world", "World" },
            { "audiobooks", "Audiobooks" }, { "business", "Business" }, { "comedy", "Comedy" }, { "entertainment", "Entertainment" },
            { "learning", "Learning" }, { "newspolitics", "News & Politics" }, { "religionspirituality", "Religion & Spirituality" },
            { "science", "Science" }, { "sports", "Sports" }, { "storytelling", "Storytelling" }, { "technology", "Technology" },
        };
        juce::StringArray made;

        for (auto& genre : genres)
            made.add (juce::String ("soundcloud:genres:") + genre[0] + ";" + genre[1]);

        return made;
    }();
    return rows;
}

// Plain text is returned as it is, while "?query=house" gives "house". nullopt means that the text
// looked like a query but could not be read or had no such key.
std::optional<juce::String> searchTermOf (const juce::String& text)
{
    if (! text.contains ("query="))
        return text;

    auto query = parseQueryFromOutside (text.startsWith ("?") ? text.substring (1) : text);

    if (! query || ! query->containsKey ("query"))
        return std::nullopt;

    return query->getValue ("query", {});
}

// Uses "&" when the address already has a query and "?" otherwise. Name and value are escaped, so
// characters such as "&" in them cannot start another parameter.
juce::String withQueryParameter (const juce::String& address, const juce::String& name, const juce::String& value)
{
    return address + (address.containsChar ('?') ? "&" : "?") + juce::URL::addEscapeChars (name, true)
           + "=" + juce::URL::addEscapeChars (value, true);
}

} // namespace remote_media::soundcloud_tracks
