#include "remote_media/AuthInfo.h"
#include "remote_media/WebPolicy.h"
#include "remote_media/WebRequests.h"
#include "remote_media/sites/DailymotionAuthToken.h"
#include "remote_media/sites/DailymotionServiceInfos.h"
#include "remote_media/sites/GoogleAuthToken.h"
#include "remote_media/sites/SoundcloudAuthToken.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "remote_media/sites/YoutubeServiceInfos.h"
#include "tests/remote_media/support/FakeBrowser.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "services/notices/UserNotices.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/StallMeter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

/** Counts the token's notices. */
struct Changes : public AuthInfo::Listener
{
    void authInfoChanged (AuthInfo*) override { ++count; }
    int count = 0;
};

/** The stored state with another time of the grant. */
juce::String withGenerationTime (const juce::String& state, juce::int64 milliseconds)
{
    // The value between this marker and the next quote is replaced, so the state must already hold
    // a generationTime entry written in exactly this form.
    const juce::String marker ("name=\"generationTime\" val=\"");
    auto start = state.indexOf (marker) + marker.length();
    auto end = state.indexOf (start, "\"");
    return state.replaceSection (start, end - start, juce::String (milliseconds));
}

// Tokens are locals of the test bodies, so they are destroyed before the server and browser they
// talk to.
class SignIn : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (server.isRunning()); }

    juce::StringPairArray configuration() const
    {
        juce::StringPairArray set (true);
        auto base = server.address ("");

        // Every host gets the same base address, so one server plays all the sites and requests
        // are told apart by path alone.
        for (auto* key : { "SOUNDCLOUD_WEB_HOST", "SOUNDCLOUD_API_HOST", "YOUTUBE_ACCOUNTS_HOST", "YOUTUBE_APIS_HOST", "DAILYMOTION_API_HOST" })
            set.set (key, base);

        set.set ("SOUNDCLOUD_CLIENTID", "sc-client");
        set.set ("YOUTUBE_CLIENTID", "yt-client");
        set.set ("YOUTUBE_CLIENTSECRET", "not-a-secret");
        set.set ("DAILYMOTION_CLIENTID", "dm-client");
        return set;
    }

    void control (const juce::String& name, const juce::String& value) { server.control (name, value); }

    /** The requests the stand-in got at a path. */
    juce::Array<juce::var> requestsTo (const juce::String& path) const { return server.requestsTo (path); }

    /** Signs in through the browser stand-in; true when the token then holds a grant. */
    bool signInWith (AuthInfo& token)
    {
        bool ended = false;
        token.onSignInEnded = [&] { ended = true; };
        // Read before the page opens: a run that finished quickly would otherwise be counted
        // already, and the wait for one more would not be met by it.
        auto runsBefore = browser.countRuns();

        if (! token.openAuthorizationPage())
            return false;

        browser.waitForRuns (runsBefore + 1);
        // The wait's own result is dropped; after 20 seconds without an end, the answer is simply
        // whether the token holds a usable grant.
        test_support::runMessageLoopUntil ([&] { return ended; }, 20000);
        // The callback refers to the local flag, so it is taken off before that flag goes out of
        // scope.
        token.onSignInEnded = nullptr;
        return ! token.needsSignIn();
    }

    LocalSiteServer server;
    FakeBrowser browser;
};

TEST_F (SignIn, SignsInThroughTheBrowserWithPkceAndALoopbackRedirect)
{
    SoundcloudServiceInfos infos (configuration());
    SoundcloudAuthToken token (infos, {});
    Changes changes;
    token.addListener (&changes);
    // Adding a listener notifies it at once, so the count is 1 before anything has changed.
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (token.needsSignIn());

    ASSERT_TRUE (signInWith (token));

    // The browser's first address is the authorization page and the second is the redirect back to
    // the loopback listener.
    auto opened = juce::URL (browser.visited()[0]);
    EXPECT_TRUE (browser.visited()[0].startsWith (server.address ("/connect?")));
    auto parameters = opened.getParameterNames();
    // Names and values are parallel arrays, so a name's index finds its value; an index of -1, as
    // for client_secret below, means the parameter is absent.
    EXPECT_EQ (opened.getParameterValues()[parameters.indexOf ("code_challenge_method")], "S256");
    EXPECT_TRUE (opened.getParameterValues()[parameters.indexOf ("redirect_uri")].startsWith ("http://127.0.0.1:"));
    EXPECT_EQ (parameters.indexOf ("client_secret"), -1);

    // The token never travels in an address, and the profile came with the header.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return token.getUserName() == "dj"; }));
    EXPECT_EQ (token.getUserProperty ("track_count"), "12");

    for (auto& r : server.requests())
        EXPECT_FALSE (r["path"].toString().contains (token.getAccessToken (false))) << r["path"].toString();

    auto exchange = requestsTo ("/oauth2/token");
    ASSERT_EQ (exchange.size(), 1);
    EXPECT_TRUE (bodyOf (exchange[0]).toString().contains ("code_verifier="));
    // The listener is declared after the token and so is destroyed first; it has to leave the
    // token's list before that.
    token.removeListener (&changes);
}

TEST_F (SignIn, RefusesRedirectsThatDoNotBelongToTheAttempt)
{
    struct Case { const char* name; const char* value; const char* what; };
    const Case cases[] = {
        { "state", "forged", "a redirect with another state" },
        { "token_in_url", "1", "a token in the address instead of a code" },
        { "token_status", "500", "a token service that fails" },
        { "token_status", "200", "a token answer without a token" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        control (c.name, c.value);
        SoundcloudServiceInfos infos (configuration());
        SoundcloudAuthToken token (infos, {});

        ASSERT_TRUE (token.openAuthorizationPage());
        auto runs = browser.countRuns();
        ASSERT_TRUE (browser.waitForRuns (runs));
        // A refusal is checked here by the absence of a grant, so the loop runs for a while to let
        // a wrongly accepted one arrive before the check.
        test_support::runMessageLoopFor (100);
        EXPECT_TRUE (token.needsSignIn());
        // The server is shared by all cases, so each one clears its control and the next meets
        // only its own fault.
        control (c.name, "");
    }
}

TEST_F (SignIn, ACodeIsTakenOnceAndOnlyWhileItsAttemptWaits)
{
    SoundcloudServiceInfos infos (configuration());
    SoundcloudAuthToken token (infos, {});
    ASSERT_TRUE (signInWith (token));
    auto signedInWith = token.getAccessToken (false);

    // The browser's redirect again: nobody takes it.
    auto redirect = browser.visited()[1];
    ASSERT_TRUE (redirect.startsWith ("http://127.0.0.1:"));

    juce::StreamingSocket replay;
    EXPECT_FALSE (replay.connect ("127.0.0.1", juce::URL (redirect).getPort(), 500)) << "the listener is closed";

    // A new attempt opens the browser again; the old code is exchanged no more.
    auto runs = browser.countRuns();
    ASSERT_TRUE (token.openAuthorizationPage());
    // One exchange is still all the server has seen, and the grant already held stays in use while
    // the new attempt is pending.
    EXPECT_EQ (requestsTo ("/oauth2/token").size(), 1);
    EXPECT_EQ (token.getAccessToken (false), signedInWith);
    ASSERT_TRUE (browser.waitForRuns (runs + 1));
}

TEST_F (SignIn, ASlowOrHugeTokenAnswerLeavesTheUserSignedOut)
{
    // The 100 digits of expires_in alone exceed the 64-byte limit, so the answer is too long
    // whatever else it holds. The limit is set outside any token and would affect later tests,
    // hence the return to 16 << 20 (16,777,216 bytes) afterwards.
    web_policy::setMaximumTextBytes (64);
    control ("expires_in", juce::String::repeatedString ("9", 100));
    SoundcloudServiceInfos infos (configuration());
    SoundcloudAuthToken token (infos, {});
    EXPECT_FALSE (signInWith (token));
    web_policy::setMaximumTextBytes (16 << 20);
    control ("expires_in", "3600");

    // The answer comes after 3 seconds against a stall limit of 1. The same token is used again,
    // so this also needs a failed attempt to leave it able to start another.
    web_policy::setStallTimeoutSeconds (1);
    control ("token_delay", "3");
    EXPECT_FALSE (signInWith (token));
    web_policy::setStallTimeoutSeconds (60);
    control ("token_delay", "");
}

TEST_F (SignIn, ATokenAddressThatAnswersAfterEightSecondsLeavesTheMessageThreadServed)
{
    SoundcloudServiceInfos infos (configuration());
    SoundcloudAuthToken token (infos, {});
    control ("token_delay", "8");
    test_support::StallMeter meter (10);

    bool ended = false;
    token.onSignInEnded = [&] { ended = true; };
    ASSERT_TRUE (token.openAuthorizationPage());
    const auto endedInTime = test_support::runMessageLoopUntil ([&] { return ended; }, 60000);
    // Callback and delay are reset before the assertion below, which leaves the test at once if
    // the attempt never ended.
    token.onSignInEnded = nullptr;
    control ("token_delay", "");

    ASSERT_TRUE (endedInTime);
    EXPECT_FALSE (token.needsSignIn());
    EXPECT_LT (meter.getLongestGapMs(), test_support::promptMs);
}

TEST_F (SignIn, TheSitesReasonForARefusedSignInReachesThePerformer)
{
    struct Case { const char* control; const char* value; const char* body; const char* shown; };
    // The cases go from the most specific reason to the least: the site's own text from the
    // redirect, the description in the token answer, the bare error code put in a sentence, and
    // the HTTP status when the body says nothing.
    const Case cases[] = {
        { "authorize_error", "The account owner said no", "", "The account owner said no" },
        { "token_status", "400", R"({"error":"invalid_grant","error_description":"The code has expired"})", "The code has expired" },
        { "token_status", "400", R"({"error":"invalid_grant"})", "The site did not accept the sign-in (invalid_grant)." },
        { "token_status", "503", "{}", "503" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        control (c.control, c.value);
        control ("token_body", c.body);
        // The notices are one shared instance; without this, the second case would find two kept
        // notices where exactly one is expected.
        notices::UserNotices::getInstance().clear();
        SoundcloudServiceInfos infos (configuration());
        SoundcloudAuthToken token (infos, {});

        EXPECT_FALSE (signInWith (token)) << "the attempt ends, the window no longer waits";
        EXPECT_FALSE (token.isSignInPending());
        const auto kept = notices::UserNotices::getInstance().getKept();
        ASSERT_EQ (kept.size(), 1u);
        EXPECT_TRUE (kept[0].title.contains (infos.name));
        EXPECT_TRUE (kept[0].detail.contains (c.shown)) << kept[0].detail;
        control (c.control, "");
        control ("token_body", "");
    }
}

TEST_F (SignIn, CancellingEndsTheAttemptAndClosesItsListener)
{
    SoundcloudServiceInfos infos (configuration());
    SoundcloudAuthToken token (infos, {});
    // Starting the attempt directly yields the authorization address without a browser, so no
    // redirect can end the attempt before it is cancelled. The listener's port is read from the
    // redirect_uri parameter.
    const juce::URL authorization (token.startAttempt());
    const auto names = authorization.getParameterNames();
    const juce::URL redirect (authorization.getParameterValues()[names.indexOf ("redirect_uri")]);
    ASSERT_TRUE (token.isSignInPending());

    token.cancelSignIn();
    EXPECT_FALSE (token.isSignInPending());
    juce::StreamingSocket late;
    EXPECT_FALSE (late.connect ("127.0.0.1", redirect.getPort(), 1000)) << "nothing listens for the redirect";
}

TEST_F (SignIn, RenewsAnExpiredTokenAndKeepsItWhenTheRenewalFails)
{
    YoutubeServiceInfos infos (configuration());
    GoogleAuthToken token (infos, {});
    ASSERT_TRUE (signInWith (token));
    auto first = token.getAccessToken (false);

    // Restored an hour and a second later: expired, signed out until the renewal on the token's thread.
    auto stale = withGenerationTime (token.getState(), juce::Time::getCurrentTime().toMilliseconds() - 3601 * 1000);
    GoogleAuthToken restored (infos, stale);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! restored.needsSignIn(); }));
    EXPECT_NE (restored.getAccessToken (false), first);

    // A failing token service keeps the grant; a refusal of the grant signs out.
    struct Case { const char* status; const char* body; bool signedIn; };
    // A 503 and a 200 without a token say nothing about the grant, so it is kept; only the 400
    // with invalid_grant withdraws it.
    const Case cases[] = { { "503", "{}", true }, { "200", "{}", true }, { "400", "{\"error\":\"invalid_grant\"}", false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        control ("token_status", c.status);
        control ("token_body", c.body);
        // Each case restores the same stale state, so a grant lost in one case does not affect
        // another.
        GoogleAuthToken again (infos, stale);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! again.isWorking(); }));
        test_support::runPostedMessages();
        // The stored token is looked at instead of needsSignIn(), because an expired grant counts
        // as signed out even while it is kept for a later renewal.
        EXPECT_EQ (again.getAccessToken (false).isNotEmpty(), c.signedIn);
    }

    control ("token_status", "");
}

TEST_F (SignIn, TwoThreadsThatFindTheTokenExpiredRenewItOnce)
{
    // A lifetime of one second lets the token expire for real within the test.
    control ("expires_in", "1");
    DailymotionServiceInfos infos (configuration());
    DailymotionAuthToken token (infos, {});
    ASSERT_TRUE (signInWith (token));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return token.hasExpired(); }));

    // A slow token service: both uploads ask while the first renewal is under way.
    control ("expires_in", "3600");
    // The delay keeps the first renewal open while the second thread asks. The lifetime is raised
    // first, since a renewed token lasting one second could expire again and cause another
    // renewal.
    control ("token_delay", "1");
    std::thread first ([&] { token.getAccessToken (true); });
    std::thread second ([&] { token.getAccessToken (true); });
    // Joining blocks the message thread, so the renewal has to finish without any message being
    // delivered.
    first.join();
    second.join();
    control ("token_delay", "");

    EXPECT_EQ (requestsTo ("/oauth/token").size(), 2) << "the sign-in and one renewal";
    EXPECT_FALSE (token.needsSignIn());
    EXPECT_FALSE (token.hasExpired());
}

TEST_F (SignIn, SignOutRevokesByPostAndStoresASignedOutState)
{
    YoutubeServiceInfos infos (configuration());
    GoogleAuthToken token (infos, {});
    ASSERT_TRUE (signInWith (token));
    // Taken before signing out, because the revocation request is compared with it afterwards.
    auto granted = token.getAccessToken (false);

    EXPECT_TRUE (token.signOut());
    EXPECT_TRUE (token.needsSignIn());

    // No message loop runs in between: the revocation has reached the server by the time signOut()
    // returns.
    auto revokes = requestsTo ("/o/oauth2/revoke");
    ASSERT_EQ (revokes.size(), 1);
    EXPECT_EQ (revokes[0]["method"].toString(), "POST");
    EXPECT_EQ (bodyOf (revokes[0]).toString(), "token=" + granted);

    GoogleAuthToken restored (infos, token.getState());
    EXPECT_TRUE (restored.needsSignIn());
}

TEST_F (SignIn, KeepsItsStateAsTheStoredDocument)
{
    DailymotionServiceInfos infos (configuration());
    DailymotionAuthToken token (infos, {});
    ASSERT_TRUE (signInWith (token));

    auto state = token.getState();
    EXPECT_TRUE (state.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (state.contains ("<DailymotionAuth>"));

    // Another site's root name is read all the same; junk is not read at all.
    DailymotionAuthToken renamed (infos, state.replace ("DailymotionAuth", "OtherAuth"));
    EXPECT_EQ (renamed.getAccessToken (false), token.getAccessToken (false));

    // Plain text, mismatched tags, and a document whose token value comes from an entity it
    // declares itself.
    for (auto* junk : { "not xml", "<a><b></a>", "<!DOCTYPE a [<!ENTITY x \"y\">]><a><VALUE name=\"access_token\" val=\"&x;\"/></a>" })
    {
        DailymotionAuthToken broken (infos, junk);
        EXPECT_TRUE (broken.needsSignIn()) << junk;
    }
}

TEST_F (SignIn, AnEmptyStateMakesNoRequest)
{
    YoutubeServiceInfos infos (configuration());
    auto before = server.requests().size();
    {
        // The inner scope destroys the token before the requests are counted again, so one sent at
        // any point of its life, destruction included, would show.
        GoogleAuthToken token (infos, {});
        EXPECT_TRUE (token.needsSignIn());
        EXPECT_EQ (token.getUserName(), "");
    }
    EXPECT_EQ (server.requests().size(), before);
}

} // namespace
