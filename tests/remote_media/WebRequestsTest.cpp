/*
 * Checks how web requests are built, limited and reported, by sending them to a local HTTPS server
 * and looking at what arrived. Many tests use the /echo path, which answers with the request as
 * the server saw it, so one call shows both directions. The rules in web_policy are shared by the
 * whole process, so the fixture sets a known state before each test and puts the changed limits
 * back afterwards. Failures are told apart by RequestOutcome, because the returned text is empty
 * for a cancel as well as for a failure.
 */
#include "remote_media/JsonFromOutside.h"
#include "remote_media/WebPolicy.h"
#include "remote_media/WebRequests.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace remote_media;
using remote_media_test::bodyOf;
using remote_media_test::member;

namespace
{

class WebRequests : public ::testing::Test
{
protected:
    // Credentials are sent only to hosts that were allowed beforehand. The list is emptied first,
    // so that a host left by another test cannot make a check pass.
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        web_policy::forgetCredentialHosts();
        web_policy::allowCredentialsFor ("127.0.0.1");
    }

    void TearDown() override
    {
        web_policy::forgetCredentialHosts();
        // Tests lower these limits, and the new values would otherwise hold for every later test
        // in the process. 16 << 20 is 16777216 bytes, or 16 MiB.
        web_policy::setMaximumTextBytes (16 << 20);
        web_policy::setStallTimeoutSeconds (60);
        folder.deleteRecursively();
    }

    /** The request as the server saw it, from its /echo answer. */
    juce::var echo (FormRequest request, const juce::String& method, const juce::String& headers = {},
                    const juce::String& contentType = {}, bool parametersInBody = true, bool forceMultipart = false)
    {
        // A request that fails gives an empty text, which parses to an empty value, so the
        // caller's checks then fail on missing members.
        auto text = sendRequest (request, nullptr, headers, contentType, method, parametersInBody, forceMultipart, nullptr);
        return juce::JSON::parse (text);
    }

    remote_media_test::LocalSiteServer server;
    juce::File folder { test_support::createUniqueTempFolder ("remote-media-web") };
};

juce::String bodyText (const juce::var& request)
{
    return bodyOf (request).toString();
}

/** Takes each connection and closes it at once, so every attempt to open a stream fails. */
class ClosingServer
{
public:
    // Port 0 lets the system pick a free port, which url() asks for afterwards.
    ClosingServer()
    {
        listener.createListener (0, "127.0.0.1");
        acceptor = std::thread ([this]
        {
            // The connection lives for one pass of the loop and is closed at its end, after the
            // count has gone up, so a client that sees the close has already been counted. The
            // loop ends when the closed listener gives null.
            while (std::unique_ptr<juce::StreamingSocket> connection { listener.waitForNextConnection() })
                ++accepted;
        });
    }

    // Closing comes first, because it ends the wait that the thread is in; joining first would
    // block for good.
    ~ClosingServer()
    {
        listener.close();
        acceptor.join();
    }

    juce::URL url() const { return juce::URL ("https://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/x"); }

    // Written by the accepting thread and read by the test, hence atomic.
    std::atomic<int> accepted { 0 };

private:
    juce::StreamingSocket listener;
    std::thread acceptor;
};

TEST_F (WebRequests, ParametersGoToTheQueryOrTheBodyAsTheRequestSays)
{
    // The values hold characters with a meaning of their own in a query: "1 2" must become 1%202,
    // where %20 is the space, and "&=" must become %26%3D, or it would read as a further
    // parameter.
    auto url = server.url ("/echo/x").withParameter ("a", "1 2").withParameter ("b", "&=");

    auto get = echo (FormRequest (url), "GET");
    EXPECT_EQ (get["method"].toString(), "GET");
    EXPECT_EQ (get["path"].toString(), "/echo/x?a=1%202&b=%26%3D");
    EXPECT_EQ (bodyText (get), "");

    auto post = echo (FormRequest (url), "POST");
    EXPECT_EQ (post["path"].toString(), "/echo/x");
    EXPECT_EQ (bodyText (post), "a=1%202&b=%26%3D");
    EXPECT_EQ (member (post, "headers/content-type").toString(), "application/x-www-form-urlencoded");

    // Parameters in the query: an empty body that still says what it is and how long.
    auto query = echo (FormRequest (url), "POST", {}, {}, false);
    EXPECT_EQ (query["path"].toString(), "/echo/x?a=1%202&b=%26%3D");
    EXPECT_EQ (bodyText (query), "");
    EXPECT_EQ (member (query, "headers/content-length").toString(), "0");
    EXPECT_EQ (member (query, "headers/content-type").toString(), "application/x-www-form-urlencoded");
}

// A content type among the headers wins, whatever the case of its name; next comes the caller's
// argument, and the form type is used when neither is given.
TEST_F (WebRequests, ContentTypeComesFromTheHeadersTheCallerOrTheDefault)
{
    auto url = server.url ("/echo/x").withPOSTData ("{\"k\":1}");

    auto given = echo (FormRequest (url), "POST", {}, "application/json");
    EXPECT_EQ (member (given, "headers/content-type").toString(), "application/json");
    EXPECT_EQ (bodyText (given), "{\"k\":1}");

    auto inHeaders = echo (FormRequest (url), "POST", "content-type: text/plain\r\nX-Extra: yes");
    EXPECT_EQ (member (inHeaders, "headers/content-type").toString(), "text/plain");
    EXPECT_EQ (member (inHeaders, "headers/x-extra").toString(), "yes");

    // A header that only holds the name in its own is no content type.
    auto namedAlike = echo (FormRequest (url), "POST", "X-Upload-Content-Type: video/*", "application/json");
    EXPECT_EQ (member (namedAlike, "headers/content-type").toString(), "application/json");
}

TEST_F (WebRequests, PutIsSentAsPutWithItsBody)
{
    auto put = echo (FormRequest (server.url ("/echo/put").withParameter ("title", "t")), "PUT");
    EXPECT_EQ (put["method"].toString(), "PUT");
    EXPECT_EQ (bodyText (put), "title=t");

    // Methods without a body here go out as GET.
    EXPECT_EQ (echo (FormRequest (server.url ("/echo/x")), "PATCH")["method"].toString(), "GET");
}

TEST_F (WebRequests, OneFileWithParametersInTheQueryIsTheRawBodyExactly)
{
    // The length is given because the first byte is zero and would end a C string. The data ends
    // in a line break of its own, so one added by the sender would make the body longer than 7
    // bytes.
    juce::MemoryBlock bytes ("\x00\x01raw\r\n", 7);
    auto file = folder.getChildFile ("take.ogg");
    file.replaceWithData (bytes.getData(), bytes.getSize());

    FormRequest request (server.url ("/echo/raw").withParameter ("name", "take"));
    request.withFile ("track", file, "audio/ogg");
    auto seen = echo (request, "POST", {}, {}, false);

    EXPECT_EQ (seen["path"].toString(), "/echo/raw?name=take");
    EXPECT_EQ (member (seen, "headers/content-type").toString(), "audio/ogg");
    EXPECT_EQ (bodyOf (seen), bytes); // no line break added after the file
}

TEST_F (WebRequests, MultipartBodiesParseBackWithTheirFieldsAndFiles)
{
    // The bytes include a zero, a line break and double dashes like those before a boundary, so
    // the parts must be split at the real boundary only.
    juce::MemoryBlock audio ("\xff\xfb\x90\x00--x\r\n--", 11);
    auto file = folder.getChildFile ("take.mp3");
    file.replaceWithData (audio.getData(), audio.getSize());

    // In the second case one file with its parameters in the query would go out as a raw body;
    // forceMultipart makes it a form all the same. Its title is then in the query, so the form has
    // no such field.
    struct Case { bool forceMultipart; bool parametersInBody; bool withData; const char* what; };
    const Case cases[] = {
        { false, true, true, "parameters, a file and a block" },
        { true, false, false, "one file, forced" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FormRequest request (server.url ("/multipart").withParameter ("title", "Live at \"Home\"").withParameter ("tags", "a b"));
        request.withFile ("track[asset_data]", file, "audio/mpeg");

        if (c.withData)
            request.withData ("artwork", "cover.png", juce::MemoryBlock ("png", 3), "image/png");

        auto parsed = juce::JSON::parse (sendRequest (request, nullptr, {}, {}, "POST", c.parametersInBody, c.forceMultipart, nullptr));

        EXPECT_EQ (member (parsed, "files/track[asset_data]/filename").toString(), "take.mp3");
        juce::MemoryOutputStream data;
        juce::Base64::convertFromBase64 (data, member (parsed, "files/track[asset_data]/data").toString());
        EXPECT_EQ (data.getMemoryBlock(), audio);
        EXPECT_EQ (member (parsed, "fields/title").toString(), c.parametersInBody ? "Live at \"Home\"" : "");
        EXPECT_EQ (member (parsed, "files/artwork/filename").toString(), c.withData ? "cover.png" : "");
    }
}

TEST_F (WebRequests, HostileFileNamesCannotEndTheirFieldOrAddHeaders)
{
    // Quotes and backslashes get a backslash before them, and line breaks are dropped, so the rest
    // of the text stays inside the quoted name.
    EXPECT_EQ (WireRequest::quoteName ("a\"b\\c\r\nX-Injected: 1"), "\"a\\\"b\\\\cX-Injected: 1\"");

    FormRequest request (server.url ("/echo/m"));
    // The name tries to close its quotes, start a second field and add a header. A header needs a
    // line break before it, so the number of lines in the body shows whether any got through.
    request.withData ("file", "evil\"; name=\"other\r\nContent-Type: text/html\r\n\r\n.mp3", juce::MemoryBlock ("x", 1), "audio/mpeg");
    auto seen = echo (request, "POST", {}, {}, true, true);
    auto body = bodyText (seen);

    EXPECT_EQ (body.indexOf ("\r\nContent-Type: text/html"), -1) << body;
    EXPECT_EQ (juce::StringArray::fromLines (body).size(), 8) << body; // boundary, disposition, type, encoding, blank, data, end, ""
}

// Each case must end as failed with no text, whether the address, a redirect, the size, the time
// or the host is the reason.
TEST_F (WebRequests, RefusedRequestsSendNothingAndGiveNoText)
{
    web_policy::setMaximumTextBytes (1000);
    web_policy::setStallTimeoutSeconds (1);
    auto plainServer = "http://127.0.0.1:" + juce::String (server.getPort()) + "/echo/x";

    struct Case { juce::String address; juce::String headers; const char* what; };
    // The redirect targets are escaped so that they arrive as one parameter. The last case reaches
    // the same server under another name, which shows that leave to send credentials goes by host
    // name and not by machine.
    const Case cases[] = {
        { plainServer, {}, "plain http" },
        { server.address ("/redirect?to=" + juce::URL::addEscapeChars (plainServer, true)), {}, "redirect to http" },
        { server.address ("/redirect?to=" + juce::URL::addEscapeChars ("file:///etc/passwd", true)), {}, "redirect to a file" },
        { server.address ("/size/1001"), {}, "answer over the limit" },
        { server.address ("/stall/5"), {}, "a server that stops sending" },
        { "https://localhost:" + juce::String (server.getPort()) + "/echo/y", "Authorization: Bearer secret", "credentials to another host" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FormRequest request { juce::URL (c.address) };
        // Starts at the opposite of what is expected, so the check below shows that the call
        // really set it.
        RequestOutcome outcome = RequestOutcome::completed;
        EXPECT_EQ (sendRequest (request, nullptr, c.headers, {}, "GET", true, false, nullptr, &outcome), "");
        EXPECT_EQ (outcome, RequestOutcome::failed);
    }

    // The redirects themselves are in the log, so only /echo counts: a request there would mean
    // that a refused address was used after all.
    for (auto& seen : server.requests())
        EXPECT_FALSE (seen["path"].toString().startsWith ("/echo")) << seen["path"].toString();

    // The limit is inclusive: 1000 bytes pass where 1001 were refused above.
    EXPECT_EQ (sendRequest (*std::make_unique<FormRequest> (server.url ("/size/1000")), nullptr, {}, {}, "GET", true, false, nullptr).length(), 1000);
}

TEST_F (WebRequests, AuthorizationDoesNotFollowARedirectToAnotherHost)
{
    // The second host is allowed too, so a missing header can only be due to the redirect and not
    // to the list of hosts.
    web_policy::allowCredentialsFor ("localhost");
    auto elsewhere = "https://localhost:" + juce::String (server.getPort()) + "/echo/other";
    FormRequest request (server.url ("/redirect").withParameter ("to", elsewhere));

    auto seen = juce::JSON::parse (sendRequest (request, nullptr, "Authorization: Bearer secret", {}, "GET", true, false, nullptr));

    EXPECT_EQ (seen["path"].toString(), "/echo/other");
    EXPECT_TRUE (member (seen, "headers/authorization").isVoid());
}

TEST_F (WebRequests, AnUntrustedCertificateIsRefused)
{
    // Without the test authority the server's certificate has no known issuer. TearDown() does not
    // restore this setting, so the test puts the authority back itself, and the second request
    // shows that the certificate was the only obstacle.
    web_policy::setCertificateAuthorityFile ({});
    EXPECT_EQ (getRequest (server.url ("/echo/x"), false), "");
    web_policy::setCertificateAuthorityFile (remote_media_test::TestCertificates::get().authority);
    EXPECT_NE (getRequest (server.url ("/echo/x"), false), "");
}

// A status such as 403 still returns its text, because sites put the reason for a refusal there
// and the upload tasks show it to the user.
TEST_F (WebRequests, ErrorStatusesAreNormalAnswers)
{
    int status = 0;
    FormRequest request (server.url ("/status/403"));
    auto text = sendRequest (request, nullptr, {}, {}, "GET", true, false, nullptr, nullptr, &status);

    EXPECT_EQ (status, 403);
    EXPECT_EQ (member (parseJsonFromOutside (text), "error/message").toString(), "refused");
}

TEST_F (WebRequests, UploadProgressComesInSmallChunksAndCanStopTheSending)
{
    juce::MemoryBlock big (5000, true);
    std::vector<juce::int64> reports;
    FormRequest request (server.url ("/echo/up"));
    request.withData ("f", "f.bin", big, "application/octet-stream");

    RequestOutcome outcome {};
    // Returning false from the callback stops the upload, so this one completes only if the total
    // is above zero at each report.
    sendRequest (request, [&] (juce::int64 sent, juce::int64 total) { reports.push_back (sent); return total > 0; },
                 {}, {}, "POST", false, false, nullptr, &outcome);

    ASSERT_FALSE (reports.empty());
    EXPECT_EQ (reports.back(), 5000);
    EXPECT_EQ (outcome, RequestOutcome::completed);

    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE (reports[i] - reports[i - 1], 1024);

    // The same request is sent a second time, so sending must not use up its data.
    auto stopped = sendRequest (request, [] (juce::int64, juce::int64) { return false; }, {}, {}, "POST", false, false, nullptr, &outcome);
    EXPECT_EQ (stopped, "");
    EXPECT_EQ (outcome, RequestOutcome::cancelled);
}

TEST_F (WebRequests, ANetworkFailureIsAFailureNotACancel)
{
    // Takes a free port and gives it up again, which yields a number that nothing is expected to
    // listen on.
    juce::StreamingSocket closed;
    closed.createListener (0, "127.0.0.1");
    auto port = closed.getBoundPort();
    closed.close();

    FormRequest request (juce::URL ("https://127.0.0.1:" + juce::String (port) + "/x"));
    request.withData ("f", "f.bin", juce::MemoryBlock (10, true), {});
    // Starts as cancelled, and the callback never asks to stop, so only a network failure that is
    // reported as such passes.
    RequestOutcome outcome = RequestOutcome::cancelled;
    sendRequest (request, [] (juce::int64, juce::int64) { return true; }, {}, {}, "POST", true, false, nullptr, &outcome);

    EXPECT_EQ (outcome, RequestOutcome::failed);
}

// The old file must survive until the new content has arrived completely, so an unsuccessful
// download may leave neither a changed target nor a second file beside it.
TEST_F (WebRequests, DownloadReplacesTheTargetOnlyWithAWholeSuccessfulAnswer)
{
    juce::MemoryBlock content (300000);
    for (int i = 0; i < 300000; ++i)
        static_cast<char*> (content.getData())[i] = (char) ('0' + i % 10);

    server.serve ("take.bin", content);
    auto target = folder.getChildFile ("take.bin");
    target.replaceWithText ("old content that is longer than nothing");

    EXPECT_TRUE (downloadToFile (server.url ("/file/take.bin"), target));
    juce::MemoryBlock downloaded;
    target.loadFileAsData (downloaded);
    EXPECT_EQ (downloaded, content); // replaced, not appended

    struct Case { const char* path; const char* what; };
    const Case failures[] = { { "/file/missing.bin", "not found" }, { "/truncated/take.bin", "cut short" } };

    for (auto& c : failures)
    {
        SCOPED_TRACE (c.what);
        // Written anew for each case, so damage done by one cannot hide in the next.
        target.replaceWithText ("kept");
        EXPECT_FALSE (downloadToFile (server.url (c.path), target));
        EXPECT_EQ (target.loadFileAsString(), "kept");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left";
    }
}

TEST_F (WebRequests, EachRetryPolicyMakesItsNumberOfAttempts)
{
    struct Case { int retryMode; int attempts; };
    // Mode 0 makes a single attempt, mode 1 one more, and modes 2 and 3 five in all. A value
    // outside the known ones, such as 9, behaves like 0.
    const Case cases[] = { { 0, 1 }, { 1, 2 }, { 2, 5 }, { 3, 5 }, { 9, 1 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.retryMode);
        // A new server for each case starts the count at zero again.
        ClosingServer closing;
        EXPECT_EQ (openStream (closing.url(), StreamKind::plain, c.retryMode, {}, nullptr, nullptr), nullptr);
        EXPECT_EQ (closing.accepted.load(), c.attempts);
    }
}

TEST_F (WebRequests, StreamsReportTheirStatusAndHeaders)
{
    int status = 0;
    juce::StringPairArray headers;
    std::unique_ptr<juce::InputStream> stream (openStream (server.url ("/size/10"), StreamKind::plain, 0, {}, &status, &headers));

    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (status, 200);
    EXPECT_EQ (headers.getValue ("Content-Length", {}), "10");
    EXPECT_EQ (stream->getTotalLength(), 10);
    EXPECT_EQ (stream->readEntireStreamAsString(), "aaaaaaaaaa");
    // A kind that is not in the enumeration gives no stream, even though the address itself works.
    EXPECT_EQ (openStream (server.url ("/size/10"), (StreamKind) 7, 0, {}, nullptr, nullptr), nullptr);
}

} // namespace
