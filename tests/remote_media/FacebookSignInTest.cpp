#include "base/vice/FileUtilities.h"
#include "remote_media/WebRequests.h"
#include "remote_media/RemoteSettings.h"
#include "remote_media/sites/FacebookAuthToken.h"
#include "remote_media/sites/FacebookService.h"
#include "remote_media/sites/FacebookServiceInfos.h"
#include "tests/remote_media/support/FakeBrowser.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

// Names and values are parallel arrays, so the index of the name picks its value. A name that is
// not there has index -1, for which the array gives an empty string, so a missing parameter fails
// a comparison instead of crashing.
juce::String parameter (const juce::URL& url, const char* name)
{
    return url.getParameterValues()[url.getParameterNames().indexOf (name)];
}

// The order of the members matters: infos is built from configuration(), which asks the server for
// its address, so the server has to be declared before it.
class FacebookSignIn : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (server.isRunning()); }

    juce::StringPairArray configuration() const
    {
        juce::StringPairArray set (true);
        set.set ("FACEBOOK_WEB_HOST", server.address (""));
        set.set ("FACEBOOK_GRAPH_HOST", server.address (""));
        set.set ("FACEBOOK_CLIENTID", "fb-client");
        return set;
    }

    // Posts a switch to the server's control address, which changes how it answers from then on.
    void control (const juce::String& name, const juce::String& value)
    {
        FormRequest request (server.url ("/control").withParameter (name, value));
        sendRequest (request, nullptr, {}, {}, "POST", true, false, nullptr);
    }

    /** Sends the browser stand-in to an address and waits until it has been there. */
    bool visit (const juce::String& address)
    {
        // The count is taken before the address is opened. Taken afterwards, it could already
        // include this run, and the wait would then be for one run too many.
        auto runs = browser.countRuns();
        return vice::openWebLink (address) && browser.waitForRuns (runs + 1, 30000);
    }

    LocalSiteServer server;
    FakeBrowser browser;
    FacebookServiceInfos infos { configuration() };
};

TEST_F (FacebookSignIn, TheSystemBrowserFollowsThePageToTheLoopbackRedirectAndItsCodeSignsIn)
{
    bool ended = false;
    FacebookAuthToken token (infos, {});
    token.onSignInEnded = [&] { ended = true; };
    ASSERT_TRUE (token.openAuthorizationPage());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ended; }, 30000));
    EXPECT_FALSE (token.needsSignIn());
    // The sign-in can end before the browser's run is counted as finished, so the visited
    // addresses are read after this wait.
    ASSERT_TRUE (browser.waitForRuns (1, 30000));

    // The site's page, asked for a code with PKCE, sent the browser back to the loopback listener.
    auto visited = browser.visited();
    // The first two entries are read below: the site's page, then the loopback address it led to.
    ASSERT_GE (visited.size(), 2);
    juce::URL page (visited[0]);
    EXPECT_TRUE (visited[0].startsWith (server.address ("/dialog/oauth?")));
    EXPECT_EQ (parameter (page, "response_type"), "code");
    EXPECT_EQ (parameter (page, "code_challenge_method"), "S256");
    EXPECT_TRUE (parameter (page, "redirect_uri").startsWith ("http://127.0.0.1:"));
    EXPECT_EQ (visited[1].upToFirstOccurrenceOf ("?", false, false), parameter (page, "redirect_uri"));
    // The callback holds a reference to a local of this test, so it is taken off before that local
    // goes.
    token.onSignInEnded = nullptr;
}

TEST_F (FacebookSignIn, TakesOnlyItsOwnRedirectAndNeverATokenFromAnAddress)
{
    // The site's page answers with its redirect instead of sending the browser there: the test
    // sends the browser to each address itself.
    control ("authorize_json", "1");
    bool ended = false;
    FacebookAuthToken token (infos, {});
    token.onSignInEnded = [&] { ended = true; };
    // Gives the address of the site's page, which the test fetches by itself on the next line to
    // learn the redirect with its code and state.
    auto authorization = token.startAttempt();
    juce::URL redirect (juce::JSON::parse (getRequest (juce::URL (authorization), false))["redirect"].toString());
    // The address without its query, so that each case below can add a query or fragment of its
    // own.
    auto listener = redirect.toString (false);
    auto code = parameter (redirect, "code"), state = parameter (redirect, "state");
    ASSERT_TRUE (listener.startsWith ("http://127.0.0.1:"));
    ASSERT_TRUE (code.isNotEmpty());

    struct Case { juce::String address; const char* what; };
    // Each case departs from the genuine redirect in one respect and keeps the rest right. The
    // forged state comes with the real code, for example, and the overlong code %C0%80 with the
    // real state, so a refusal can be put down to that one difference.
    const Case cases[] = {
        { listener + "?access_token=stolen&expires_in=99&state=" + state, "a token in the query" },
        { listener + "#access_token=stolen&expires_in=99&state=" + state, "a token in the fragment" },
        { listener + "?code=" + code + "&state=forged", "another state" },
        { listener + "?code=%C0%80&state=" + state, "an overlong form" },
        { listener.replace ("/facebook/", "/soundcloud/") + "?code=" + code + "&state=" + state, "another site's path" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (visit (c.address));
        // Runs whatever the visit has posted, so that a redirect taken by mistake would show in
        // the checks that follow.
        ASSERT_TRUE (test_support::runPostedMessages());
        EXPECT_TRUE (token.needsSignIn());
        EXPECT_TRUE (token.isSignInPending()) << "the attempt still waits for its own redirect";
    }

    // The genuine redirect still works after all the refused ones: they neither used up the
    // attempt nor its code, which two of them carried unchanged.
    ASSERT_TRUE (visit (redirect.toString (true)));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ended; }, 30000));
    EXPECT_FALSE (token.needsSignIn());
    juce::StreamingSocket replay;
    EXPECT_FALSE (replay.connect ("127.0.0.1", redirect.getPort(), 500)) << "the attempt ended: its listener is closed";
    token.onSignInEnded = nullptr;
}

TEST_F (FacebookSignIn, AnExpiredStoredTokenSignsInAgainInTheBrowser)
{
    // The generation time is in milliseconds and the lifetime in seconds: made 7200 s ago and
    // valid for 3600 s, this token ran out an hour ago.
    auto old = juce::String (juce::Time::getCurrentTime().toMilliseconds() - 7200 * 1000);
    juce::String state ("<FacebookAuth><VALUE name=\"access_token\" val=\"old\"/><VALUE name=\"expires\" val=\"3600\"/>"
                        "<VALUE name=\"generationTime\" val=\"" + old + "\"/></FacebookAuth>");

    FacebookAuthToken token (infos, state);
    EXPECT_FALSE (token.needsSignIn()) << "an expired token still counts as signed in";
    EXPECT_EQ (token.getAccessToken (true), "old");

    // The browser opens once the token is built, and its sign-in replaces the old grant.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return token.getAccessToken (false) != "old"; }, 30000));
    EXPECT_FALSE (token.hasExpired());
    EXPECT_TRUE (browser.waitForRuns (1, 30000));
}

TEST_F (FacebookSignIn, AStoredTokenWithinItsLifetimeOpensNothing)
{
    // Made just now with a lifetime of 3600 s, so about an hour is left.
    juce::String fresh ("<FacebookAuth><VALUE name=\"access_token\" val=\"new\"/><VALUE name=\"expires\" val=\"3600\"/>"
                        "<VALUE name=\"generationTime\" val=\"" + juce::String (juce::Time::getCurrentTime().toMilliseconds()) + "\"/></FacebookAuth>");
    FacebookAuthToken current (infos, fresh);
    // An expired token opens the browser from the message loop after it is built, so the loop has
    // to run here before the absence of a sign-in means anything.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_FALSE (current.isSignInPending());
    EXPECT_EQ (current.getAccessToken (false), "new");
}

TEST_F (FacebookSignIn, AnUploadWaitsForTheSignInAndThenShowsItsForm)
{
    test_support::ScopedEnvironment noBus { "DBUS_SESSION_BUS_ADDRESS", "" };
    test_support::ScopedEnvironment noRuntime { "XDG_RUNTIME_DIR", "" };
    // Drops an instance left by an earlier test, so that the next one is made under the
    // environment set above.
    RemoteSettings::deleteInstance();
    core::Ref<FacebookService> site (new FacebookService (configuration()));
    auto& token = site->getToken();
    UploadDetails request;
    request.title = "Night";

    // The result says failed although the request is kept: hasPendingUpload() is what tells a
    // waiting upload from a lost one.
    EXPECT_TRUE (site->startUpload (request).failed) << "the browser shows the sign-in; nothing starts yet";
    EXPECT_TRUE (site->hasPendingUpload());
    EXPECT_TRUE (token.isSignInPending());

    // The form of the waiting request shows once the browser's sign-in ends; the user cancels it.
    juce::String shownTitle;
    // Polls for the form every 10 ms by scheduling itself again. The lambda refers to itself
    // through this variable, so it needs a named std::function that lives until the form has been
    // found.
    std::function<void()> cancelForm = [&]
    {
        // Index 0 is the topmost modal component. With none open this is null, the cast stays
        // null, and the branch below simply tries again.
        auto* top = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));

        if (auto* form = top != nullptr ? dynamic_cast<FacebookUploadDetailsForm*> (top->getContentComponent()) : nullptr)
        {
            // The title is read before the click, since the click leads to the form being closed.
            // A title that is no longer empty is also what ends the wait below.
            shownTitle = form->getTitleEditor().getText();
            form->getCancelButton().triggerClick();
        }
        else
            juce::Timer::callAfterDelay (10, cancelForm);
    };
    juce::Timer::callAfterDelay (10, cancelForm);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return shownTitle.isNotEmpty(); }, 30000));
    EXPECT_EQ (shownTitle, "Night");
    EXPECT_FALSE (site->hasPendingUpload());
    EXPECT_FALSE (token.needsSignIn());
    EXPECT_TRUE (browser.waitForRuns (1, 30000));
    // The service goes before the settings it was used with. The token reference points into the
    // service and must not be used after this line.
    site = nullptr;
    RemoteSettings::deleteInstance();
}

} // namespace
