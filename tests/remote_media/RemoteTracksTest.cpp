/*
 * Runs the SoundCloud and Youtube services against a local server, so that browsing, searching and
 * stream lookup can be checked without the real sites. A test puts canned answers on the server,
 * builds a service whose configuration names that server as its hosts, then compares the returned
 * list, or the requests the server recorded, with what is expected. Saved settings are one shared
 * instance that is deleted around each test, and a sign-in is stored in it before the service is
 * built. Date reading is checked by a direct call, with no service involved.
 */
#include "remote_media/RemoteSettings.h"
#include "remote_media/WebRequests.h"
#include "remote_media/sites/SoundcloudService.h"
#include "remote_media/sites/SoundcloudTracks.h"
#include "remote_media/sites/YoutubeService.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

// The artwork name ends in -large so that its rewriting to -t300x300 can be seen in the listed
// entry.
const char* const publicTrack = R"({"id":11,"title":"Open","streamable":true,"stream_url":"https://cdn/11/stream","sharing":"public",
  "user":{"username":"dj","avatar_url":"https://a"},"artwork_url":"https://art-large.jpg","created_at":"2014/07/05 08:09:10 +0200","bpm":120})";
// There is no streamable flag or stream_url, so this track is kept because it is downloadable, and
// download_url becomes its stream address. The user object is empty, so an entry must also cope
// without an artist.
const char* const privateTrack = R"({"id":12,"title":"Mine","downloadable":true,"download_url":"https://cdn/12/dl","sharing":"private","user":{}})";
// Both flags are false, so a listing has to drop this track although it has an id, a title and a
// uri.
const char* const unplayable = R"({"id":13,"title":"Locked","streamable":false,"downloadable":false,"uri":"https://api/13"})";

// GoogleTest builds a new fixture object for each test, so server, folder and environment start
// anew; RemoteSettings is the state that would outlive it.
class RemoteTracks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        // A settings instance left by earlier code could still hold a sign-in, and the tests that
        // expect to be signed out would then depend on the order they run in.
        RemoteSettings::deleteInstance();
        // This is the same token that signInSoundcloud() stores, so the saved sign-in and the
        // server agree.
        control ("any_token", "token-1");
    }

    void TearDown() override
    {
        RemoteSettings::deleteInstance();
        folder.deleteRecursively();
    }

    void control (const juce::String& name, const juce::String& value)
    {
        FormRequest request (server.url ("/control").withParameter (name, value));
        sendRequest (request, nullptr, {}, {}, "POST", true, false, nullptr);
    }

    // Every host key gets the address of the one local server, so the sites are told apart by
    // request path alone. The array ignores the case of its keys.
    juce::StringPairArray configuration() const
    {
        juce::StringPairArray set (true);

        for (auto* key : { "SOUNDCLOUD_WEB_HOST", "SOUNDCLOUD_API_HOST", "SOUNDCLOUD_CHARTS_HOST", "YOUTUBE_WEB_HOST", "YOUTUBE_FEED_HOST",
                           "YOUTUBE_ACCOUNTS_HOST", "YOUTUBE_APIS_HOST" })
            set.set (key, server.address (""));

        set.set ("SOUNDCLOUD_CLIENTID", "sc-client");
        return set;
    }

    // Writes the state a finished sign-in would have left in the settings. Call it before building
    // the service, as the token is expected to be usable straight after construction.
    void signInSoundcloud()
    {
        RemoteSettings::getInstance()->setValue ((int) 0xff050002, "<SoundcloudAuth><VALUE name=\"access_token\" val=\"token-1\"/></SoundcloudAuth>");
    }

    /** The query parameters of the last request to a path, as the stand-in saw them. */
    juce::StringPairArray lastQueryTo (const juce::String& path)
    {
        // Stays empty when no request went to the path, so a missing request shows up as missing
        // keys.
        juce::StringPairArray found (false);

        for (auto& r : server.requests())
        {
            auto seen = r["path"].toString();

            if (seen.upToFirstOccurrenceOf ("?", false, false) == path)
            {
                // Clearing on each match makes the last request win; without it, parameters of an
                // earlier request would mix with those of a later one.
                found.clear();
                for (auto& pair : juce::StringArray::fromTokens (seen.fromFirstOccurrenceOf ("?", false, false), "&", {}))
                    found.set (pair.upToFirstOccurrenceOf ("=", false, false),
                               juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)));
                // The header is stored beside the query parameters under a name of its own. It is
                // set for every match, so test its value, not whether the key exists.
                found.set ("Authorization", member (r, "headers/authorization").toString());
            }
        }

        return found;
    }

    // The served name is the request path with its slashes turned into underscores:
    // _me_tracks.json answers /me/tracks.json.
    void serveText (const juce::String& name, const juce::String& text)
    {
        server.serve (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    static juce::StringArray titles (const RemoteTrackList& list)
    {
        juce::StringArray names;
        for (auto& t : list.tracks)
            names.add (t.title);
        return names;
    }

    // Members are built in the order declared, so the environment is changed before the server and
    // the program exist, and is restored after they are gone.
    test_support::ScopedEnvironment noBus { "DBUS_SESSION_BUS_ADDRESS", "" };
    test_support::ScopedEnvironment noRuntime { "XDG_RUNTIME_DIR", "" };
    LocalSiteServer server;
    // Has to stay above program, whose initializer uses it.
    juce::File folder { test_support::createUniqueTempFolder ("remote-media-tracks") };
    FakeProgram program { folder };
};

TEST_F (RemoteTracks, TheRootAndTheGenresAreFolders)
{
    core::Ref<SoundcloudService> site (new SoundcloudService (configuration())); // shared: entries hold it
    // The two flags ask for folders and for tracks. The root holds folders only, so asking for
    // tracks alone gives nothing.
    EXPECT_TRUE (site->browse ("remote-track://SoundCloud/", false, true, {}, -1, -1, nullptr).tracks.empty());

    auto root = site->browse ("remote-track://SoundCloud/", true, true, {}, -1, -1, nullptr);
    EXPECT_EQ (titles (root), juce::StringArray ({ "Stream", "Playlists", "Favorites", "Tracks", "Explore" }));
    EXPECT_EQ (root.totalCount, -1);
    EXPECT_TRUE (root.tracks[1].hasFolders);

    auto genres = site->browse ("remote-track://SoundCloud/explore", true, false, {}, -1, -1, nullptr);
    // Fatal on purpose: the checks below index up to 42, which needs all 43 entries.
    ASSERT_EQ (genres.tracks.size(), 43u);
    EXPECT_EQ (genres.tracks[0].title, "All music genres");
    EXPECT_EQ (genres.tracks[0].path, "remote-track://SoundCloud/explore/soundcloud:genres:all-music");
    EXPECT_EQ (genres.tracks[42].title, "Technology");
}

TEST_F (RemoteTracks, SearchesPageAndKeepOnlyPlayableTracks)
{
    serveText ("_tracks.json", "[" + juce::String (publicTrack) + "," + unplayable + "]");
    core::Ref<SoundcloudService> site (new SoundcloudService (configuration())); // shared: entries hold it

    // An offset and limit of -1 mean that the caller has no preference; they are sent as 0 and
    // 200.
    auto found = site->browse ("remote-track://SoundCloud/search", false, true, "house", -1, -1, nullptr);
    EXPECT_EQ (titles (found), juce::StringArray ({ "Open" }));
    auto sent = lastQueryTo ("/tracks.json");
    EXPECT_EQ (sent["q"], "house");
    EXPECT_EQ (sent["offset"], "0");
    EXPECT_EQ (sent["limit"], "200");
    EXPECT_EQ (sent["client_id"], "sc-client");

    struct Case { const char* text; int offset; int limit; const char* q; bool hasQ; const char* sentOffset; const char* sentLimit; };
    // Limits are held to 1..200 and offsets to at most 8000, so 9000 and 500 go out as 8000 and
    // 200. Text without a query= parameter is searched for whole, as with x=1. In x=1&y=query= the
    // words query= are only part of the value of y, so no q is sent at all.
    const Case cases[] = {
        { "query=house", 0, 0, "house", true, "0", "1" },
        { "x=1&query=", 9000, 500, "", true, "8000", "200" },
        { "x=1", 10, 10, "x=1", true, "10", "10" },
        { "x=1&y=query=", 0, 5, "", false, "0", "5" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto list = site->browse ("remote-track://SoundCloud/search", false, true, c.text, c.offset, c.limit, nullptr);
        sent = lastQueryTo ("/tracks.json");
        EXPECT_EQ (sent.containsKey ("q"), c.hasQ);
        EXPECT_EQ (sent["q"], c.q);
        EXPECT_EQ (sent["offset"], c.sentOffset);
        EXPECT_EQ (sent["limit"], c.sentLimit);
        // The list reports the offset that was really sent, 8000 for the second case, not the 9000
        // asked for.
        EXPECT_EQ (list.offset, juce::String (c.sentOffset).getIntValue());
    }
}

TEST_F (RemoteTracks, TrackEntriesCarryTheirStreamsAndProperties)
{
    signInSoundcloud();
    serveText ("_me_tracks.json", "[" + juce::String (publicTrack) + "," + privateTrack + "]");
    core::Ref<SoundcloudService> site (new SoundcloudService (configuration())); // shared: entries hold it
    ASSERT_FALSE (site->getToken().needsSignIn());
    // The user id arrives some time after construction and needs the message loop to run. The
    // stream addresses below contain it, so listing earlier would make them differ.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return site->getToken().getUserId().isNotEmpty(); }));
    auto userId = site->getToken().getUserId();

    // A credential in the path lists the same.
    auto list = site->browse ("remote-track://someone@SoundCloud/tracks", false, true, {}, -1, -1, nullptr);
    ASSERT_EQ (list.tracks.size(), 2u);
    auto& open = list.tracks[0];
    // The entry's path is built without the credential that was in the browsed address.
    EXPECT_EQ (open.path, "remote-track://SoundCloud/tracks/11");
    EXPECT_EQ (open.idUri, "remote-track://SoundCloud/id/11");
    // A stream address wraps the site's own address and names the user it was listed for; a
    // private track also gets the private: mark. getStreamURL() reads that mark to decide whether
    // the token is needed.
    EXPECT_EQ (open.streamUri, "remote-track://" + userId + "@SoundCloud/https://cdn/11/stream");
    EXPECT_EQ (open.properties["artist"].toString(), "dj");
    EXPECT_EQ (open.properties["bpm"].toString(), "120");
    EXPECT_EQ (open.properties["artworkUrl-big"].toString(), "https://art-t300x300.jpg");
    EXPECT_EQ (list.tracks[1].streamUri, "remote-track://private:" + userId + "@SoundCloud/https://cdn/12/dl");

    // The token never goes into an address: the listing request carried it as a header.
    auto sent = lastQueryTo ("/me/tracks.json");
    EXPECT_EQ (sent["Authorization"], "OAuth token-1");
    EXPECT_FALSE (sent.containsKey ("oauth_token"));

    juce::String headers;
    auto privateAddress = site->getStreamURL (list.tracks[1].streamUri, headers);
    EXPECT_EQ (privateAddress.toString (true), "https://cdn/12/dl?client_id=sc-client");
    EXPECT_EQ (headers, "Authorization: OAuth token-1");

    // Emptied first, so that the header left by the private track cannot be mistaken for one added
    // for the public track.
    headers = {};
    EXPECT_EQ (site->getStreamURL (open.streamUri, headers).toString (true), "https://cdn/11/stream?client_id=sc-client");
    EXPECT_EQ (headers, "");
}

TEST_F (RemoteTracks, CreationDatesKeepTheirZone)
{
    // juce::Time counts months from 0, so 6 is July, and the last argument makes the fields UTC.
    auto expected = juce::Time (2014, 6, 5, 8, 9, 10, 0, false).toMilliseconds();

    struct Case { const char* text; juce::int64 moment; bool read; };
    // A zone ahead of UTC means an earlier moment: 08:09:10 +0200 is 06:09:10 UTC, 7200000 ms
    // less, while -0130 adds 5400000 ms. Text without a zone counts as UTC. Month 13, missing
    // fields and trailing characters make the whole text unreadable instead of giving a partial
    // date.
    const Case cases[] = {
        { "2014/07/05 08:09:10 +0000", expected, true },
        { "2014/07/05 08:09:10 +0200", expected - 2 * 3600000, true },
        { "2014/07/05 08:09:10 -0130", expected + 90 * 60000, true },
        { "2014/07/05 08:09:10", expected, true },
        { "2014/13/05 08:09:10 +0000", 0, false },
        { "2014/07/05 8:9 +0000", 0, false },
        { "yesterday", 0, false },
        { "", 0, false },
        { "2014/07/05 08:09:10 +02:00x", 0, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // New York is four hours behind UTC in July, so a reading that went through local time
        // would miss the expected moment.
        test_support::ScopedEnvironment zone ("TZ", "America/New_York");
        auto read = soundcloud_tracks::readCreatedAt (c.text);
        EXPECT_EQ (read.has_value(), c.read);

        // Checks the optional as well, because a failed EXPECT above does not stop the loop and an
        // empty one must not be dereferenced.
        if (c.read && read)
            EXPECT_EQ (*read, c.moment);
    }
}

TEST_F (RemoteTracks, APageAddressIsResolvedAndJunkListsNothing)
{
    serveText ("_resolve.json", "{\"tracks\":[" + juce::String (publicTrack) + "]}");
    core::Ref<SoundcloudService> site (new SoundcloudService (configuration())); // shared: entries hold it
    EXPECT_EQ (titles (site->browse ("https://soundcloud.com/dj/sets/x", false, true, {}, -1, -1, nullptr)), juce::StringArray ({ "Open" }));
    EXPECT_EQ (lastQueryTo ("/resolve.json")["url"], "https://soundcloud.com/dj/sets/x");

    // Cut off text, text after a complete value, and values of the wrong type all have to end in
    // an empty list, not in a partly filled one.
    for (auto* junk : { "{\"tracks\":[1,2,", "[[[[", "{\"tracks\":\"x\"} tail", "null" })
    {
        server.serve ("_resolve.json", juce::MemoryBlock (junk, strlen (junk)));
        EXPECT_TRUE (site->browse ("https://soundcloud.com/dj", false, true, {}, -1, -1, nullptr).tracks.empty()) << junk;
    }

    // Nothing in this test stores a sign-in, and favorites belong to a user.
    EXPECT_TRUE (site->browse ("remote-track://SoundCloud/favorites", false, true, {}, -1, -1, nullptr).tracks.empty()) << "signed out";
}

TEST_F (RemoteTracks, AYoutubeVideoIsListedAndItsStreamChosen)
{
    const char* feed = R"({"entry":{"title":{"$t":"Live Set"},"author":[{"name":{"$t":"Performer"}}]}})";
    server.serve ("_feeds_api_videos_abc123", juce::MemoryBlock (feed, strlen (feed)));
    core::Ref<YoutubeService> site (new YoutubeService (configuration()));

    // The id is the value of v alone; the t parameter after it must not end up in the feed request
    // or in the stream address.
    auto list = site->browse ("https://www.youtube.com/watch?v=abc123&t=5", false, true, {}, -1, -1, nullptr);
    ASSERT_EQ (list.tracks.size(), 1u);
    EXPECT_EQ (list.tracks[0].title, "Live Set");
    EXPECT_EQ (list.tracks[0].streamUri, "remote-track://Youtube/abc123");
    EXPECT_EQ (list.tracks[0].properties["artist"].toString(), "Performer");
    // An id with dots and slashes could change the path of the feed request, so nothing is listed
    // for it.
    EXPECT_TRUE (site->browse ("https://www.youtube.com/watch?v=../../etc", false, true, {}, -1, -1, nullptr).tracks.empty());
    // A stream address is for getStreamURL(), not for browsing.
    EXPECT_TRUE (site->browse ("remote-track://Youtube/abc123", false, true, {}, -1, -1, nullptr).tracks.empty());

    auto piece = [] (const char* type, const char* url)
    {
        return "type%3D" + juce::URL::addEscapeChars (type, true).replace ("%", "%25") + "%26url%3D" + juce::URL::addEscapeChars (url, true).replace ("%", "%25");
    };
    auto info = "status=ok&url_encoded_fmt_stream_map=" + piece ("A", "https://v/1") + "%2C" + piece ("B", "https://v/2") + "%2C" + piece ("B", "https://v/3");
    server.serve ("_get_video_info", juce::MemoryBlock (info.toRawUTF8(), info.getNumBytesAsUTF8()));

    // Two entries have type B and the later one is taken. With no type given, the first entry of
    // the map is the answer.
    EXPECT_EQ (site->chooseStream ("abc123", "B"), "https://v/3");
    EXPECT_EQ (site->chooseStream ("abc123", {}), "https://v/1");
    juce::String headers;
    EXPECT_EQ (site->getStreamURL ("remote-track://Youtube/abc123", headers).toString (true), "https://v/1");

    server.serve ("_get_video_info", juce::MemoryBlock ("status=fail&reason=x", 20));
    EXPECT_EQ (site->chooseStream ("abc123", {}), "");
}

} // namespace
