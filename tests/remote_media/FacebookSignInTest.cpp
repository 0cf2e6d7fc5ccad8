#include "remote_media/WebRequests.h"
#include "remote_media/RemoteSettings.h"
#include "remote_media/sites/FacebookAuthToken.h"
#include "remote_media/sites/FacebookService.h"
#include "remote_media/sites/FacebookServiceInfos.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/remote_media/support/WebEngineSkip.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

class FacebookSignIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REMOTE_MEDIA_SKIP_WEB_ENGINE_UNDER_SANITIZERS();
        ASSERT_TRUE (server.isRunning());
        // The stand-in answers its authorization page with the redirect it would send the browser.
        FormRequest request (server.url ("/control").withParameter ("authorize_json", "1"));
        sendRequest (request, nullptr, {}, {}, "POST", true, false, nullptr);
    }

    juce::StringPairArray configuration() const
    {
        juce::StringPairArray set (true);
        set.set ("FACEBOOK_WEB_HOST", server.address (""));
        set.set ("FACEBOOK_GRAPH_HOST", server.address (""));
        set.set ("FACEBOOK_CLIENTID", "fb-client");
        return set;
    }

    /** Where the site sends the browser after the user signed in on the page. */
    juce::String redirectFrom (const juce::String& authorizationAddress)
    {
        return juce::JSON::parse (getRequest (juce::URL (authorizationAddress), false))["redirect"].toString();
    }

    std::unique_ptr<FacebookAuthToken> makeToken (const juce::String& state = {})
    {
        return std::make_unique<FacebookAuthToken> (infos, state);
    }

    bool dialogShows (FacebookAuthToken& token)
    {
        return token.getBrowser().findParentComponentOfClass<juce::DialogWindow>() != nullptr;
    }

    LocalSiteServer server;
    FacebookServiceInfos infos { configuration() };
};

TEST_F (FacebookSignIn, TheBrowserStopsAtTheRedirectAndItsCodeSignsIn)
{
    auto made = makeToken();
    auto& token = *made;
    ASSERT_TRUE (token.openAuthorizationPage());
    EXPECT_TRUE (dialogShows (token));
    EXPECT_TRUE (token.getAuthorizationAddress().contains ("response_type=code"));

    auto redirect = redirectFrom (token.getAuthorizationAddress());
    ASSERT_TRUE (redirect.startsWith ("http://127.0.0.1:"));
    EXPECT_TRUE (token.handleBrowserAddress (token.getAuthorizationAddress()));
    EXPECT_FALSE (token.handleBrowserAddress (redirect));

    EXPECT_FALSE (token.needsSignIn());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! dialogShows (token); }, 60000));
    EXPECT_EQ (token.getLastRedirect(), redirect);
}

TEST_F (FacebookSignIn, CatchesOnlyItsOwnRedirectAndNeverTakesATokenFromAnAddress)
{
    auto made = makeToken();
    auto& token = *made;
    EXPECT_TRUE (token.handleBrowserAddress ("http://127.0.0.1:1/facebook/?code=c&state=s")) << "no attempt";

    auto redirect = redirectFrom (token.startAttempt()); // the attempt alone: no browser window needed
    auto base = redirect.upToFirstOccurrenceOf ("?", false, false);
    auto state = juce::URL (redirect).getParameterValues()[juce::URL (redirect).getParameterNames().indexOf ("state")];

    struct Case { juce::String address; bool loads; const char* what; };
    const Case cases[] = {
        { server.address ("/logout.php?next=") + juce::URL::addEscapeChars (redirect, true), true, "the redirect further on" },
        { base + "#access_token=stolen&expires_in=99&state=" + state, false, "a token in the fragment" },
        { base + "?access_token=stolen&state=" + state, false, "a token in the query" },
        { base + "?code=made-up&state=forged", false, "another state" },
        { base + "?code=%C0%80&state=" + state, false, "an overlong form" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (token.handleBrowserAddress (c.address), c.loads);
        EXPECT_TRUE (token.needsSignIn());
    }

    // The attempt still waits for its own redirect.
    EXPECT_FALSE (token.handleBrowserAddress (redirect));
    EXPECT_FALSE (token.needsSignIn());
    EXPECT_TRUE (token.handleBrowserAddress (redirect)) << "the attempt ended";
}

TEST_F (FacebookSignIn, AnExpiredStoredTokenAsksOnceForANewSignIn)
{
    auto old = juce::String (juce::Time::getCurrentTime().toMilliseconds() - 7200 * 1000);
    juce::String state ("<FacebookAuth><VALUE name=\"access_token\" val=\"old\"/><VALUE name=\"expires\" val=\"3600\"/>"
                        "<VALUE name=\"generationTime\" val=\"" + old + "\"/></FacebookAuth>");

    auto made = makeToken (state);
    auto& token = *made;
    EXPECT_FALSE (token.needsSignIn()) << "an expired token still counts as signed in";
    EXPECT_EQ (token.getAccessToken (true), "old");
    // The sign-in dialog starts a browser page process: on a loaded machine that takes a while.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return dialogShows (token); }, 60000));
    EXPECT_TRUE (token.isSignInPending());
}

// One browser a test: JUCE waits without a limit for a page process at a browser's destruction,
// and a second page process started at once does not always answer it.
TEST_F (FacebookSignIn, AStoredTokenWithinItsLifetimeOpensNothing)
{
    juce::String fresh ("<FacebookAuth><VALUE name=\"access_token\" val=\"new\"/><VALUE name=\"expires\" val=\"3600\"/>"
                        "<VALUE name=\"generationTime\" val=\"" + juce::String (juce::Time::getCurrentTime().toMilliseconds()) + "\"/></FacebookAuth>");
    auto madeCurrent = makeToken (fresh);
    auto& current = *madeCurrent;
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_FALSE (current.isSignInPending());
}

TEST_F (FacebookSignIn, AnUploadWaitsForTheSignInAndThenShowsItsForm)
{
    test_support::ScopedEnvironment noBus { "DBUS_SESSION_BUS_ADDRESS", "" };
    test_support::ScopedEnvironment noRuntime { "XDG_RUNTIME_DIR", "" };
    RemoteSettings::deleteInstance();
    core::Ref<FacebookService> site (new FacebookService (configuration()));
    auto& token = site->getToken();
    UploadDetails request;
    request.title = "Night";

    EXPECT_TRUE (site->startUpload (request).failed) << "the browser shows the sign-in; nothing starts yet";
    EXPECT_TRUE (site->hasPendingUpload());
    ASSERT_TRUE (dialogShows (token));

    // The form of the waiting request shows once the sign-in ends; the user cancels it.
    juce::String shownTitle;
    std::function<void()> cancelForm = [&]
    {
        auto* top = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));

        if (auto* form = top != nullptr ? dynamic_cast<FacebookUploadDetailsForm*> (top->getContentComponent()) : nullptr)
        {
            shownTitle = form->getTitleEditor().getText();
            form->getCancelButton().triggerClick();
        }
        else
            juce::Timer::callAfterDelay (10, cancelForm);
    };
    juce::Timer::callAfterDelay (10, cancelForm);

    token.handleBrowserAddress (redirectFrom (token.getAuthorizationAddress()));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return shownTitle.isNotEmpty(); }, 30000));
    EXPECT_EQ (shownTitle, "Night");
    EXPECT_FALSE (site->hasPendingUpload());
    EXPECT_FALSE (token.needsSignIn());
    site = nullptr;
    RemoteSettings::deleteInstance();
}

} // namespace
