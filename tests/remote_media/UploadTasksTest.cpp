#include "remote_media/Artwork.h"
#include "remote_media/sites/DailymotionUploadTask.h"
#include "remote_media/sites/FacebookUploadTask.h"
#include "remote_media/sites/MixcloudUploadTask.h"
#include "remote_media/sites/SoundcloudAuthToken.h"
#include "remote_media/sites/SoundcloudUploadTask.h"
#include "remote_media/sites/YoutubeUploadTask.h"
#include "tests/remote_media/support/UploadFixture.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

/** Every site's task against the stand-in, signed in with a token that never expires. */
class UploadTasks : public UploadFixture
{
protected:
    // A template because each site has its own infos type, while one token class serves them all.
    // The value token-1 is what the tests look for in the authorization header, as "OAuth token-1"
    // for Soundcloud and "Bearer token-1" for the other sites.
    template <typename Infos>
    std::unique_ptr<SoundcloudAuthToken> signedIn (const Infos& infos)
    {
        auto token = std::make_unique<SoundcloudAuthToken> (infos, juce::String());
        token->setAccessToken ("token-1", false);
        return token;
    }

    // The image format is found from the bytes themselves. Bytes of no known format give a null
    // image with bounds of 0 by 0, so a missing or broken picture fails the size checks instead of
    // crashing the test.
    static juce::Image decodePng (const juce::MemoryBlock& data)
    {
        return juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
    }

    // The first start of 61500 ms tells units and rounding apart: a site that takes milliseconds
    // must get 61500, one that takes whole seconds 61, where rounding would give 62. The second
    // track starts at 0, which must still be sent as a real time.
    static juce::Array<TracklistEntry> twoTracks()
    {
        juce::Array<TracklistEntry> tracks;
        tracks.add ({ "Art", "Song", 61500, {} });
        tracks.add ({ "Band", "Tune", 0, {} });
        return tracks;
    }
};

// Follows one complete upload: the first answer supplies the track id, and the tracklist is then
// posted to an address built from that id, one request for each track.
TEST_F (UploadTasks, SoundcloudSendsOneMultipartRequestThenTheTracklistAsTimedComments)
{
    // The id 42 becomes part of the next address, /tracks/42/comments, which is why the second
    // answer is scripted under that path. It is a number in the JSON but is read back as the text
    // "42" from the result.
    answer ("/tracks.json", R"({"id": 42, "permalink_url": "https://site/t/42", "artwork_url": "https://site/a/42"})");
    answer ("/tracks/42/comments", "{}", 201);
    SoundcloudServiceInfos infos (configuration());
    auto token = signedIn (infos);
    SoundcloudUploadDetails details (recordingDetails());
    details.tags = { "deep", "house" };
    details.fixedTags = { "Zentrova", "soundcloud:source=zentrova" };
    details.tracklist = twoTracks();
    // No picture is set in this test, so the artwork checked further down can only come from this
    // switch.
    details.useDefaultArtwork = true;

    SoundcloudUploadTask task (infos, *token);
    auto& result = task.upload (details, *running);

    // Stops the test here on failure, as the links and requests below mean nothing then, and
    // prints the message the task gave.
    ASSERT_FALSE (result.failed) << result.message;
    EXPECT_EQ (result.trackId, "42");
    EXPECT_EQ (result.links["View"], "https://site/t/42");
    EXPECT_EQ (result.thumbnailUrl, "https://site/a/42");

    auto uploads = requestsTo ("/tracks.json");
    // This has to be an ASSERT, because the next line takes a reference to element 0, which must
    // exist.
    ASSERT_EQ (uploads.size(), 1);
    auto& upload = uploads.getReference (0);
    EXPECT_EQ (upload["method"].toString(), "POST");
    EXPECT_EQ (member (upload, "headers/authorization").toString(), "OAuth token-1");
    auto fields = formFields (upload);
    EXPECT_EQ (fields["track[title]"].toString(), details.title);
    EXPECT_EQ (fields["track[description]"].toString(), details.description);
    EXPECT_EQ (fields["track[sharing]"].toString(), "private") << "private unless the user opens it up";
    // The user's tags come first and the fixed ones after them, joined by single spaces.
    EXPECT_EQ (fields["track[tag_list]"].toString(), "deep house Zentrova soundcloud:source=zentrova");
    EXPECT_EQ (fields["track[genre]"].toString(), "mix");
    EXPECT_EQ (fields["track[track_type]"].toString(), "recording");
    EXPECT_FALSE (fields.hasProperty ("oauth_token")) << "the token travels only in the header";

    // The fields are looked up by name above, which says nothing about their order in the body.
    // The list the server kept shows it: all text fields first, then the two files.
    juce::StringArray order;
    for (auto& name : *member (upload, "form/order").getArray())
        order.add (name.toString());
    EXPECT_EQ (order.joinIntoString (","), "track[title],track[description],track[sharing],track[tag_list],track[genre],"
                                           "track[track_type],track[asset_data],track[artwork_data]");
    EXPECT_EQ (formFile (upload, "track[asset_data]"), recordingBytes);
    EXPECT_EQ (member (upload, "form/files/track[asset_data]/filename").toString(), "Concert 3.ogg");
    auto artwork = decodePng (formFile (upload, "track[artwork_data]"));
    EXPECT_EQ (artwork.getBounds(), juce::Rectangle<int> (500, 500));

    auto comments = requestsTo ("/tracks/42/comments");
    ASSERT_EQ (comments.size(), 2);
    // The body is form-encoded, like the query of an address. Putting it behind a made-up address
    // lets juce::URL split and unescape it; nothing is fetched from there.
    auto first = juce::URL ("https://x/?" + bodyOf (comments[0]).toString());
    EXPECT_EQ (member (comments[0], "headers/authorization").toString(), "OAuth token-1");
    EXPECT_EQ (first.getParameterValues()[first.getParameterNames().indexOf ("comment[body]")], "Art - Song");
    // Soundcloud gets the start time in milliseconds, unchanged from the tracklist entry.
    EXPECT_EQ (first.getParameterValues()[first.getParameterNames().indexOf ("comment[timestamp]")], "61500");
    EXPECT_TRUE (recording.existsAsFile()) << "the recording itself is never deleted";
}

// Goes through the ways an upload can be refused, including answers with status 200 that lack what
// a finished track needs. None of them may lead on to the comments.
TEST_F (UploadTasks, SoundcloudFailuresAreShownAndPostNoComments)
{
    struct Case { const char* answer; int status; const char* message; const char* code; };
    // A site's own message and code win when the answer has them, and the number 413 becomes the
    // text "413". An id without a link is still a failure, and so is an answer that is not JSON.
    // An empty answer gets its own message, so it can be told from a refusal. The texts are
    // compared letter for letter.
    const Case cases[] = {
        { R"({"error": {"message": "Quota reached", "code": 413}})", 413, "Quota reached", "413" },
        { R"({"id": 42, "permalink_url": ""})", 200, "Upload failled", "" },
        { "not json at all", 200, "Upload failled", "" },
        { "", 502, "The site gave no answer.", "" },
    };

    SoundcloudServiceInfos infos (configuration());
    auto token = signedIn (infos);

    for (auto& c : cases)
    {
        // All cases share one server, so each new answer for this path has to take the place of
        // the one before.
        answer ("/tracks.json", c.answer, c.status);
        SoundcloudUploadDetails details (recordingDetails());
        // With tracks present there would be comments to post, which gives the check after the
        // loop its meaning.
        details.tracklist = twoTracks();
        SoundcloudUploadTask task (infos, *token);
        auto& result = task.upload (details, *running);

        EXPECT_TRUE (result.failed) << c.answer;
        EXPECT_EQ (result.message, c.message) << c.answer;
        EXPECT_EQ (result.code, c.code) << c.answer;
    }

    // Counts over all the cases together. The second case does give the id 42, so this is the very
    // path its comments would have gone to.
    EXPECT_EQ (requestsTo ("/tracks/42/comments").size(), 0);
}

// Both uploads fail, but the user must be able to tell a network fault from their own stop, so
// each has its own message.
TEST_F (UploadTasks, AnUnreachableSiteIsNoCancelAndAStopIs)
{
    auto configurationOff = configuration();
    // Nothing is expected to listen on this port of the local machine, so the connection is
    // refused without leaving it.
    configurationOff.set ("SOUNDCLOUD_API_HOST", "https://127.0.0.1:1");
    SoundcloudServiceInfos offline (configurationOff);
    auto token = signedIn (offline);
    SoundcloudUploadDetails details (recordingDetails());

    SoundcloudUploadTask unreachable (offline, *token);
    EXPECT_EQ (unreachable.upload (details, *running).message, "The site could not be reached.");

    SoundcloudServiceInfos infos (configuration());
    // Both tasks share the running object, so the stop may only be requested after the unreachable
    // case; before it, that upload would count as cancelled too.
    running->requestStop();
    SoundcloudUploadTask stopped (infos, *token);
    auto& result = stopped.upload (details, *running);
    EXPECT_TRUE (result.failed);
    EXPECT_EQ (result.message, "Upload has been cancelled.");
}

// Three uploads with the same details: without a converter, with one that fails, and with one that
// works. The order is part of the test, as the converter stays in place once made and the request
// count must still be zero before the last upload.
TEST_F (UploadTasks, AConversionThatFailsSendsNothingAndLeavesNoFile)
{
    SoundcloudServiceInfos infos (configuration());
    auto token = signedIn (infos);
    // Scripted from the start although the first two uploads must not send, so that a request sent
    // by mistake would succeed and show up in the count.
    answer ("/tracks.json", R"({"id": 1, "permalink_url": "https://site/t/1"})");
    SoundcloudUploadDetails details (recordingDetails());
    // The file to send differs from the source and does not exist yet, so the task has to convert
    // the recording before it can upload.
    details.sourceFile = folder.getChildFile ("Concert 3.wav").getFullPathName();
    details.uploadFile = folder.getChildFile (".temp_1Concert 3.ogg").getFullPathName();

    {
        SCOPED_TRACE ("no converter installed");
        SoundcloudUploadTask task (infos, *token);
        auto& result = task.upload (details, *running);
        EXPECT_TRUE (result.failed);
        EXPECT_EQ (result.message, "The recording could not be converted for this site.");
    }

    // The task is never handed this object; making it is enough to put it in place. That is why
    // the case without a converter has to come first.
    ScriptedConverter converter;
    converter.output.append ("half a file", 11);
    converter.succeed = false;

    {
        SCOPED_TRACE ("a conversion that fails half-way");
        SoundcloudUploadTask task (infos, *token);
        auto& result = task.upload (details, *running);
        // One call only: a failed conversion is not tried again within the same upload.
        EXPECT_EQ (converter.calls, 1);
        EXPECT_TRUE (result.failed);
        EXPECT_EQ (result.message, "The recording could not be converted for this site.");
        EXPECT_FALSE (juce::File (details.uploadFile).exists()) << "the partial file is deleted";
    }

    // Covers both failed uploads above, so it must stand before the upload that works.
    EXPECT_EQ (requestsTo ("/tracks.json").size(), 0) << "nothing was sent";

    converter.succeed = true;
    // append() adds to the end, so without this reset the converted file would hold "half a
    // filethe whole file".
    converter.output.reset();
    converter.output.append ("the whole file", 14);
    SoundcloudUploadTask task (infos, *token);
    EXPECT_FALSE (task.upload (details, *running).failed);
    auto uploads = requestsTo ("/tracks.json");
    ASSERT_EQ (uploads.size(), 1);
    // The bytes that arrive are the converter's output and not those of the source file.
    EXPECT_EQ (formFile (uploads[0], "track[asset_data]").toString(), "the whole file");
    EXPECT_FALSE (juce::File (details.uploadFile).exists()) << "the converted file is deleted after the upload";
    // The conversion comes before the sending, so the status left behind is that of the later
    // step.
    EXPECT_EQ (running->getStatus(), "Uploading");
}

// The message must be the one for a cancel, not the one for a failed conversion, although the
// upload ends before anything is sent in both cases.
TEST_F (UploadTasks, AStopDuringTheConversionCancels)
{
    SoundcloudServiceInfos infos (configuration());
    auto token = signedIn (infos);
    ScriptedConverter converter;
    converter.output.append ("x", 1);
    SoundcloudUploadDetails details (recordingDetails());
    details.uploadFile = folder.getChildFile ("made.ogg").getFullPathName();
    // Requested before upload() is called, so the stop is already in force when the task reaches
    // the conversion and the test does not depend on timing.
    running->requestStop();

    SoundcloudUploadTask task (infos, *token);
    auto& result = task.upload (details, *running);
    EXPECT_TRUE (result.failed);
    EXPECT_EQ (result.message, "Upload has been cancelled.");
    EXPECT_EQ (requestsTo ("/tracks.json").size(), 0);
}

// Everything goes out in a single request, with lists written as numbered fields, so the numbering
// and units of those fields are the main thing checked here.
TEST_F (UploadTasks, MixcloudSendsTagsSectionsAndArtworkInOneRequest)
{
    // The key is a path and not a full address. The task puts the site's address before it for the
    // View link and adds "edit" at the end for the Edit link.
    answer ("/upload/", R"({"result": {"success": true, "key": "/dj/night-set/"}})");
    MixcloudServiceInfos infos (configuration());
    auto token = signedIn (infos);
    MixcloudUploadDetails details (recordingDetails());
    details.userTags = { "deep", "house" };
    details.fixedTags = { "Zentrova", "Calderwave" };
    details.tracklist = twoTracks();
    // Larger than the site's limit on purpose: 4000 by 3000 fitted into 1000 by 1000 is scaled by
    // a quarter, giving the 1000 by 750 checked at the end.
    details.artwork = juce::Image (juce::Image::RGB, 4000, 3000, true);

    MixcloudUploadTask task (infos, *token);
    auto& result = task.upload (details, *running);

    ASSERT_FALSE (result.failed) << result.message;
    EXPECT_EQ (result.links["View"], server.address ("/dj/night-set/"));
    EXPECT_EQ (result.links["Edit"], server.address ("/dj/night-set/edit"));

    auto uploads = requestsTo ("/upload/");
    ASSERT_EQ (uploads.size(), 1);
    EXPECT_EQ (uploads[0]["path"].toString(), "/upload/") << "no token in the address";
    EXPECT_EQ (member (uploads[0], "headers/authorization").toString(), "Bearer token-1");
    auto fields = formFields (uploads[0]);
    EXPECT_EQ (fields["name"].toString(), details.title);
    EXPECT_EQ (fields["tags-0-tag"].toString(), "deep");
    EXPECT_EQ (fields["tags-1-tag"].toString(), "house");
    // The numbers run on from the user's tags to the fixed ones: deep and house take 0 and 1, so
    // the fixed tags start at 2. A second count from 0 would give two tags the same field name.
    EXPECT_EQ (fields["tags-2-tag"].toString(), "Zentrova");
    EXPECT_EQ (fields["tags-3-tag"].toString(), "Calderwave");
    EXPECT_EQ (fields["sections-0-artist"].toString(), "Art");
    EXPECT_EQ (fields["sections-0-song"].toString(), "Song");
    // Mixcloud takes whole seconds, cut and not rounded: 61500 ms is 61.5 s and is sent as 61.
    EXPECT_EQ (fields["sections-0-start_time"].toString(), "61");
    EXPECT_EQ (fields["sections-1-start_time"].toString(), "0");
    EXPECT_EQ (formFile (uploads[0], "mp3"), recordingBytes);
    EXPECT_EQ (decodePng (formFile (uploads[0], "picture")).getBounds(), juce::Rectangle<int> (1000, 750));
}

// The error code here is the text in "type", where Soundcloud's is a number in "code". The other
// two answers hold no error text, so the task falls back on its own message and leaves the code
// empty.
TEST_F (UploadTasks, MixcloudFailuresAreShown)
{
    struct Case { const char* answer; const char* message; const char* code; };
    const Case cases[] = {
        { R"({"error": {"message": "Bad mp3", "type": "UploadError"}})", "Bad mp3", "UploadError" },
        { R"({"result": {"success": "true"}})", "Upload failled", "" },
        { R"({"result": {}})", "Upload failled", "" },
    };
    MixcloudServiceInfos infos (configuration());
    auto token = signedIn (infos);

    for (auto& c : cases)
    {
        answer ("/upload/", c.answer, 400);
        MixcloudUploadTask task (infos, *token);
        // The details are a temporary that is gone once this statement ends, so the result read
        // below has to stand without them.
        auto& result = task.upload (MixcloudUploadDetails (recordingDetails()), *running);
        EXPECT_TRUE (result.failed) << c.answer;
        EXPECT_EQ (result.message, c.message) << c.answer;
        EXPECT_EQ (result.code, c.code) << c.answer;
        // A failed upload must not offer links, as there is no page for them to open.
        EXPECT_EQ (result.links.size(), 0) << c.answer;
    }
}

// The upload has two parts: an opening request that sends the metadata and is answered with a
// session address, then the file sent to that address. The connection is cut on purpose during the
// second part, and the task has to go on from where the server stopped receiving.
TEST_F (UploadTasks, YoutubeResumesItsUploadAfterADroppedConnection)
{
    answer ("/upload/youtube/v3/videos", "{}");
    // Sets the address that the opening answer gives for the session. It contains an escaped plus
    // sign, so any decoding or second escaping on the way shows in the recorded path.
    control ("location /upload/youtube/v3/videos", server.address ("/session/s1?upload_id=a%2Bb"));
    // The server cuts the file transfer after 100000 of its 300000 bytes, which leaves 200000 to
    // be sent on resuming.
    control ("drop_after", "100000");
    YoutubeServiceInfos infos (configuration());
    auto token = signedIn (infos);
    YoutubeUploadDetails details (recordingDetails());
    details.userTags = { "live" };
    details.fixedTags = { "Zentrova" };
    details.categoryId = 10;

    YoutubeUploadTask task (infos, *token);
    auto& result = task.upload (details, *running);

    ASSERT_FALSE (result.failed) << result.message;
    // The opening answer was an empty object, so the id can only come from the answer that ends
    // the session.
    EXPECT_EQ (result.mediaId, "vid-s1");
    EXPECT_EQ (result.links["Watch"], server.address ("/watch?v=vid-s1"));
    EXPECT_EQ (result.thumbnailUrl, "https://127.0.0.1/thumb/s1");

    auto opening = requestsTo ("/upload/youtube/v3/videos");
    ASSERT_EQ (opening.size(), 1);
    EXPECT_EQ (opening[0]["method"].toString(), "POST");
    EXPECT_EQ (queryOf (opening[0])["uploadType"], "resumable");
    EXPECT_EQ (queryOf (opening[0])["part"], "snippet,status");
    EXPECT_EQ (member (opening[0], "headers/authorization").toString(), "Bearer token-1");
    EXPECT_TRUE (member (opening[0], "headers/content-type").toString().startsWith ("application/json"));
    auto metadata = juce::JSON::parse (bodyOf (opening[0]).toString());
    EXPECT_EQ (member (metadata, "snippet/title").toString(), details.title);
    // Compared with written-out text instead of details.description, which pins the line break as
    // a single line feed.
    EXPECT_EQ (member (metadata, "snippet/description").toString(), "Line one\nLine two");
    auto tags = member (metadata, "snippet/tags");
    ASSERT_EQ (tags.size(), 2);
    EXPECT_EQ (tags[0].toString(), "live");
    EXPECT_EQ (tags[1].toString(), "Zentrova");
    EXPECT_EQ ((int) member (metadata, "snippet/categoryId"), 10);
    EXPECT_EQ (member (metadata, "status/privacyStatus").toString(), "private");

    auto session = requestsTo ("/session/s1");
    ASSERT_EQ (session.size(), 3) << "the cut transfer, the question, the rest";
    EXPECT_EQ ((int) session[0]["dropped_after"], 100000);
    // The range without a start asks how much has arrived and names only the full size. The server
    // holds bytes 0 to 99999, so the third request begins at 100000 and ends at 299999, the last
    // index of 300000 bytes.
    EXPECT_EQ (member (session[1], "headers/content-range").toString(), "bytes */300000");
    EXPECT_EQ (member (session[2], "headers/content-range").toString(), "bytes 100000-299999/300000");
    for (auto& put : session)
    {
        EXPECT_EQ (put["method"].toString(), "PUT");
        // The %2B must stay as it is. Decoded it would become a plus sign, and escaped again it
        // would read %252B; either would be a different address.
        EXPECT_EQ (put["path"].toString(), "/session/s1?upload_id=a%2Bb") << "the session's address is used as given";
    }

    juce::MemoryBlock arrived;
    // Reads back what the server stored. The request headers only show what the task claimed to
    // send, while the content shows a gap or an overlap at the cut.
    std::unique_ptr<juce::InputStream> stored (openStream (server.url ("/file/session_s1"), StreamKind::plain, 0, {}, nullptr, nullptr));
    ASSERT_NE (stored, nullptr);
    stored->readIntoMemoryBlock (arrived);
    EXPECT_EQ (arrived, recordingBytes) << "the site holds the whole file once";
}

// A refusal of the opening request leaves no address to send the file to. The task's own sentence
// comes first and the site's reason on the next line.
TEST_F (UploadTasks, YoutubeWithoutASessionSendsNoFileAndSaysWhy)
{
    answer ("/upload/youtube/v3/videos", R"({"error": {"message": "Daily limit", "code": 403}})", 403);
    YoutubeServiceInfos infos (configuration());
    auto token = signedIn (infos);

    YoutubeUploadTask task (infos, *token);
    auto& result = task.upload (YoutubeUploadDetails (recordingDetails()), *running);

    EXPECT_TRUE (result.failed);
    EXPECT_EQ (result.message, "Informations upload failled.\nDaily limit");
    EXPECT_EQ (requestsTo ("/session/s1").size(), 0);
}

// Holds what the Dailymotion tests share, and a way to run the whole chain of four requests more
// than once in a test.
class DailymotionSteps : public UploadTasks
{
protected:
    // Each answer supplies what the next request needs: upload_url is where the file goes, the url
    // from /dm-file becomes a parameter of /videos, and the id x7 from there forms the path
    // /video/x7. Calling it again also undoes an answer a test has replaced.
    void answerAllSteps()
    {
        answer ("/file/upload", R"({"upload_url": ")" + server.address ("/dm-file?sig=1") + R"("})");
        answer ("/dm-file", R"({"url": "https://dm/uploaded/f1"})");
        answer ("/videos", R"({"id": "x7"})");
        answer ("/video/x7", R"({"id": "x7", "url": "https://dm/video/x7", "thumbnail_url": "https://dm/t/x7"})");
    }

    // The task is kept in a member, so it still exists when the test reads the returned reference.
    // The next call replaces the task, so a result from an earlier call must not be used after it.
    const DailymotionUploadResult& run (DailymotionUploadDetails details)
    {
        task = std::make_unique<DailymotionUploadTask> (infos, *token);
        return task->upload (details, *running);
    }

    // The order of these members matters: the token is made from infos, and the task, built from
    // both, is destroyed before them. They are set up before SetUp() runs, so configuration() can
    // rely only on what the base class has constructed by then.
    DailymotionServiceInfos infos { configuration() };
    std::unique_ptr<SoundcloudAuthToken> token = signedIn (infos);
    std::unique_ptr<DailymotionUploadTask> task;
};

TEST_F (DailymotionSteps, FourStepsEachSentAsTheSiteExpects)
{
    answerAllSteps();
    DailymotionUploadDetails details (recordingDetails());
    details.userTags = { "live" };
    details.fixedTags = { "Zentrova", "Calderwave" };
    details.channel = "music";
    auto& result = run (details);

    ASSERT_FALSE (result.failed) << result.message;
    EXPECT_EQ (result.links["View"], "https://dm/video/x7");
    EXPECT_EQ (result.thumbnailUrl, "https://dm/t/x7");

    auto ask = requestsTo ("/file/upload"), file = requestsTo ("/dm-file"), create = requestsTo ("/videos"), describe = requestsTo ("/video/x7");
    ASSERT_EQ (ask.size() + file.size() + create.size() + describe.size(), 4);

    EXPECT_EQ (ask[0]["method"].toString(), "GET");
    EXPECT_EQ (member (ask[0], "headers/authorization").toString(), "Bearer token-1");

    EXPECT_EQ (file[0]["method"].toString(), "POST");
    EXPECT_EQ (file[0]["path"].toString(), "/dm-file?sig=1");
    EXPECT_FALSE (member (file[0], "headers").hasProperty ("authorization")) << "the signed address needs no token";
    EXPECT_EQ (formFile (file[0], "file"), recordingBytes);
    // The form holds the file and nothing else.
    EXPECT_EQ (member (file[0], "form/order").size(), 1);

    EXPECT_EQ (create[0]["method"].toString(), "POST");
    EXPECT_EQ (queryOf (create[0])["url"], "https://dm/uploaded/f1");
    // The address of the sent file travels in the query, so this POST has an empty body.
    EXPECT_EQ (bodyOf (create[0]).getSize(), 0u);

    auto parameters = queryOf (describe[0]);
    EXPECT_EQ (describe[0]["method"].toString(), "POST");
    EXPECT_EQ (parameters["title"], details.title);
    EXPECT_EQ (parameters["description"], details.description);
    // Dailymotion's tags are joined by commas, where Soundcloud's are joined by spaces.
    EXPECT_EQ (parameters["tags"], "live,Zentrova,Calderwave");
    EXPECT_EQ (parameters["private"], "true") << "private unless the user opens it up";
    EXPECT_EQ (parameters["channel"], "music");
    EXPECT_EQ (parameters["published"], "true");
    // Names the values wanted back in the answer: the View link and the thumbnail in the result
    // are taken from them.
    EXPECT_EQ (parameters["fields"], "url,thumbnail_url");
}

// Breaks one step at a time and leaves the others working, so the number of requests shows that
// the upload ended exactly at the broken step.
TEST_F (DailymotionSteps, EachStepsFailureIsReportedAndEndsTheUpload)
{
    struct Case { const char* path; const char* message; int requestsSent; };
    // The first three steps put their own sentence before the site's message; the last one shows
    // the site's message alone. The count includes the request that was refused.
    const Case cases[] = {
        { "/file/upload", "Dailymotion did not give an address for the file.\nNo way", 1 },
        { "/dm-file", "The file could not be sent to Dailymotion.\nNo way", 2 },
        { "/videos", "Dailymotion did not make a video of the file.\nNo way", 3 },
        { "/video/x7", "No way", 4 },
    };

    for (auto& c : cases)
    {
        // All steps are made good first, which clears the refusal left by the previous case, and
        // only then is one path broken. The other way round, the refusal would be overwritten.
        answerAllSteps();
        answer (c.path, R"({"error": {"message": "No way", "code": 400}})", 400);
        // The server's log grows over all the cases, so only the difference counts: the first
        // three add 1, 2 and 3 requests, and the last must add 4 to those 6.
        auto before = server.requests().size();
        auto& result = run (DailymotionUploadDetails (recordingDetails()));

        EXPECT_TRUE (result.failed) << c.path;
        EXPECT_EQ (result.message, c.message) << c.path;
        EXPECT_EQ (result.code, "400") << c.path;
        EXPECT_EQ (server.requests().size() - before, c.requestsSent) << c.path;
    }
}

// The picture goes first, because the post refers to it by the uri that the staging request
// returns.
TEST_F (UploadTasks, FacebookStagesTheArtworkThenPostsThePlaylist)
{
    answer ("/v2.1/me/staging_resources", R"({"uri": "fbstaging://graph/staging_resources/MDAx"})");
    answer ("/v2.1/me/com_zentrova_vardic:mix", R"({"id": "123_456"})");
    FacebookServiceInfos infos (configuration());
    auto token = signedIn (infos);
    FacebookUploadDetails details (recordingDetails());
    details.tracklist = twoTracks();
    details.useDefaultArtwork = true;

    FacebookUploadTask task (infos, *token);
    auto& result = task.upload (details, *running);

    ASSERT_FALSE (result.failed) << result.message;
    EXPECT_EQ (result.links["View"], server.address ("/123_456"));
    // The picture in the result is not the size that was sent: the staging request below carries
    // one of 500 by 500.
    EXPECT_EQ (result.picture.getBounds(), juce::Rectangle<int> (144, 127));

    auto staging = requestsTo ("/v2.1/me/staging_resources");
    ASSERT_EQ (staging.size(), 1);
    EXPECT_EQ (member (staging[0], "headers/authorization").toString(), "Bearer token-1");
    EXPECT_EQ (decodePng (formFile (staging[0], "artwork_data")).getBounds(), juce::Rectangle<int> (500, 500));

    auto posts = requestsTo ("/v2.1/me/com_zentrova_vardic:mix");
    ASSERT_EQ (posts.size(), 1);
    juce::URL form ("https://x/?" + bodyOf (posts[0]).toString());
    // For a name that is not in the form, indexOf gives -1 and juce::StringArray returns an empty
    // string for that index, so a missing field fails its check without a crash.
    auto field = [&] (const char* name) { return form.getParameterValues()[form.getParameterNames().indexOf (name)]; };
    EXPECT_EQ (field ("format"), "json");
    EXPECT_EQ (field ("method"), "post");
    EXPECT_EQ (field ("message"), details.description);
    EXPECT_EQ (field ("fb:explicitly_shared"), "true");

    // The playlist is JSON text inside a form field, so it is unescaped as a form value first and
    // parsed second.
    juce::var playlist;
    ASSERT_TRUE (juce::JSON::parse (field ("playlist"), playlist).wasOk()) << field ("playlist");
    EXPECT_EQ (member (playlist, "og/title").toString(), details.title);
    // The description inside the playlist is made from the number of tracks; the user's own
    // description travels in the message field.
    EXPECT_EQ (member (playlist, "og/description").toString(), "(2 tracks)");
    EXPECT_EQ (member (playlist, "og/url").toString(), "https://maker.example/");
    EXPECT_EQ (member (playlist, "og/image/url").toString(), "fbstaging://graph/staging_resources/MDAx");
    // A JSON true would read as "1" through toString(), so this also pins that the value is sent
    // as text.
    EXPECT_EQ (member (playlist, "fb/explicitly_shared").toString(), "true");
}

// Without artwork the staging step is left out and the post is the only request, and the refusal
// of that post is what the user sees.
TEST_F (UploadTasks, FacebookWithoutArtworkPostsOnlyAndShowsItsErrors)
{
    answer ("/v2.1/me/com_zentrova_vardic:mix", R"({"error": {"message": "Not allowed", "type": "OAuthException"}})", 400);
    FacebookServiceInfos infos (configuration());
    auto token = signedIn (infos);

    FacebookUploadTask task (infos, *token);
    auto& result = task.upload (FacebookUploadDetails (recordingDetails()), *running);

    EXPECT_TRUE (result.failed);
    EXPECT_EQ (result.message, "Not allowed");
    EXPECT_EQ (result.code, "OAuthException");
    EXPECT_EQ (requestsTo ("/v2.1/me/staging_resources").size(), 0);
    auto posts = requestsTo ("/v2.1/me/com_zentrova_vardic:mix");
    ASSERT_EQ (posts.size(), 1);
    juce::URL form ("https://x/?" + bodyOf (posts[0]).toString());
    auto playlist = juce::JSON::parse (form.getParameterValues()[form.getParameterNames().indexOf ("playlist")]);
    // The key has to be absent, not just empty, as no uri was obtained to fill it.
    EXPECT_FALSE (playlist["og"].hasProperty ("image"));
    EXPECT_EQ (member (playlist, "og/description").toString(), "(0 tracks)");
}

TEST (UploadArtwork, ALargePictureIsScaledToFitTheSitesLimits)
{
    struct Case { int width, height, limitWidth, limitHeight, expectedWidth, expectedHeight; };
    // The larger reduction decides for both sides: 2400 by 600 is scaled by 1000/2400 to 1000 by
    // 250, and 600 by 2400 by 500/2400 to 125 by 500. A picture within the limits is never
    // enlarged. For 5000 by 1 the height would come to 0.1, so it is held at 1.
    const Case cases[] = {
        { 2400, 600, 1000, 1000, 1000, 250 },
        { 4000, 3000, 1000, 1000, 1000, 750 },
        { 800, 600, 1000, 1000, 800, 600 },
        { 600, 2400, 500, 500, 125, 500 },
        { 5000, 1, 500, 500, 500, 1 },
    };

    for (auto& c : cases)
    {
        auto fitted = fitArtwork (juce::Image (juce::Image::RGB, c.width, c.height, true), c.limitWidth, c.limitHeight);
        EXPECT_EQ (fitted.getBounds(), juce::Rectangle<int> (c.expectedWidth, c.expectedHeight)) << c.width << " x " << c.height;
    }
}

// Details for a site can be made from the plain shared part, which leaves the site's own fields at
// their defaults, or from details that already belong to that site, which keeps them.
TEST (UploadDetailsValues, SiteDetailsTakeTheSharedPartAndTheirOwnDefaults)
{
    UploadDetails base;
    base.title = "T";
    base.tracklist.add ({ "A", "B", 1000, {} });

    SoundcloudUploadDetails soundcloud (base);
    EXPECT_EQ (soundcloud.title, "T");
    EXPECT_TRUE (soundcloud.postTracklistAsComments);
    EXPECT_TRUE (soundcloud.tags.isEmpty());
    EXPECT_EQ (soundcloud.sharing, "private");

    soundcloud.sharing = "public";
    soundcloud.postTracklistAsComments = false;
    // The cast hides the type, but the object is still a SoundcloudUploadDetails. The constructor
    // has to look at what the object really is, or sharing would fall back to "private" here.
    SoundcloudUploadDetails again (static_cast<const UploadDetails&> (soundcloud));
    EXPECT_EQ (again.sharing, "public");
    EXPECT_FALSE (again.postTracklistAsComments);

    EXPECT_EQ (MixcloudUploadDetails (base).maxTags, 5);
    EXPECT_EQ (FacebookUploadDetails (base).maxTags, 5);
    EXPECT_EQ (MixcloudUploadDetails().videoSetting, 10);
    EXPECT_EQ (YoutubeUploadDetails (base).privacyStatus, "private");
    EXPECT_EQ (DailymotionUploadDetails (base).privacy, "private");

    // Changing a list taken from the details must leave the details as they were; "B", the second
    // value of the entry, is its title.
    auto copy = base.getTracklist();
    copy.getReference (0).title = "changed";
    EXPECT_EQ (base.tracklist[0].title, "B");
}

// The limit covers both kinds of tags, and the fixed ones are counted first: with 5 allowed and 2
// fixed, 3 of the user's remain. A limit of -1 means no limit. With 1 allowed and 3 fixed the room
// is -2, which must give no tags and not be taken for unlimited.
TEST (UploadDetailsValues, UserTagsAreCutToWhatFitsBesideTheFixedOnes)
{
    const juce::StringArray six { "a", "b", "c", "d", "e", "f" };
    EXPECT_EQ (limitUserTags (six, 5, 2).joinIntoString (","), "a,b,c");
    EXPECT_EQ (limitUserTags (six, -1, 2).size(), 6);
    EXPECT_EQ (limitUserTags (six, 2, 2).size(), 0);
    EXPECT_EQ (limitUserTags (six, 1, 3).size(), 0);
}

} // namespace
