#include "remote_media/sites/SoundcloudAuthToken.h"
#include "remote_media/sites/SoundcloudLoginForm.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "tests/remote_media/support/FakeBrowser.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

// The members build on each other in the order of their declaration: infos needs the server's
// address, and the token needs infos.
class LoginFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (server.isRunning()); }

    juce::StringPairArray configuration() const
    {
        juce::StringPairArray set (true);
        set.set ("SOUNDCLOUD_WEB_HOST", server.address (""));
        set.set ("SOUNDCLOUD_API_HOST", server.address (""));
        set.set ("SOUNDCLOUD_CLIENTID", "sc-client");
        return set;
    }

    /** Runs the form modally while the action runs from inside its modal loop. */
    int runWith (SoundcloudLoginForm& form, bool openAtOnce, std::function<void()> action)
    {
        // Queued before the modal loop starts, the action runs once that loop handles messages.
        // Called after runModal(), it would come too late.
        juce::MessageManager::callAsync (std::move (action));
        return form.runModal (openAtOnce);
    }

    LocalSiteServer server;
    FakeBrowser browser;
    SoundcloudServiceInfos infos { configuration() };
    SoundcloudAuthToken token { infos, {} };
};

TEST_F (LoginFormTest, StartsWithTheConnectButtonAndWaitsForTheBrowserAfterIt)
{
    SoundcloudLoginForm form (infos, token);
    EXPECT_EQ (form.getWidth(), 300);
    EXPECT_EQ (form.getHeight(), 324);
    EXPECT_TRUE (form.getConnectButton().isVisible());
    EXPECT_FALSE (form.getWaitingLabel().isVisible());
    // With margins of 20 on both sides, 260 of the 300 pixels are left. The Cancel button ends at
    // 274 + 30 = 304, again 20 above the bottom edge at 324.
    EXPECT_EQ (form.getConnectButton().getBounds(), juce::Rectangle<int> (20, 199, 260, 50));
    EXPECT_EQ (form.getCancelButton().getBounds(), juce::Rectangle<int> (20, 274, 260, 30));
    EXPECT_EQ (form.getConnectButton().getButtonText(), "Connect to SoundCloud");

    // The browser stand-in signs in; the form closes itself with 1.
    auto result = runWith (form, false, [&] { form.getConnectButton().triggerClick(); });
    EXPECT_EQ (result, 1);
    // Signing in closes the form but does not set this state back.
    EXPECT_TRUE (form.isWaitingForBrowser());
    EXPECT_FALSE (token.needsSignIn());
}

TEST_F (LoginFormTest, ASignInTheSiteTurnsDownKeepsTheFormOpenSaysSoAndMayBeTriedAgain)
{
    server.control ("token_status", "400");
    SoundcloudLoginForm form (infos, token);

    // The browser comes back with a code that the site then refuses to exchange: the form says so
    // and offers its button again, which signs in once the site takes codes again.
    bool waited = false;
    // Looks again every 20 ms until the form has been seen waiting and has then stopped. Both
    // parts are needed: at the first look the click may not have been handled yet, and a form that
    // is not yet waiting would pass for one that was refused. With 1000 tries this lasts about 20
    // s, after which the checks run regardless and report what they find.
    std::function<void (int)> whenRefused = [&] (int triesLeft)
    {
        waited = waited || form.isWaitingForBrowser();

        if ((! waited || form.isWaitingForBrowser()) && triesLeft > 0)
        {
            juce::Timer::callAfterDelay (20, [&, triesLeft] { whenRefused (triesLeft - 1); });
            return;
        }

        EXPECT_TRUE (form.getWaitingLabel().getText().contains ("did not accept")) << form.getWaitingLabel().getText();
        EXPECT_TRUE (form.getWaitingLabel().isVisible());
        EXPECT_FALSE (form.getWaitingLabel().getBounds().intersects (form.getConnectButton().getBounds()));
        // The server has to take codes again before the second click, or that attempt would be
        // refused as well.
        server.control ("token_status", "");
        form.getConnectButton().triggerClick();
    };
    auto result = runWith (form, false, [&]
    {
        form.getConnectButton().triggerClick();
        whenRefused (1000);
    });

    EXPECT_EQ (result, 1) << "signed in at the second try";
    EXPECT_FALSE (token.needsSignIn());
    // One run of the browser for each click on the button.
    EXPECT_TRUE (browser.waitForRuns (2));
}

TEST_F (LoginFormTest, CancelGivesMinusOneAndEscapeZero)
{
    {
        SoundcloudLoginForm form (infos, token);
        EXPECT_EQ (runWith (form, false, [&] { form.getCancelButton().triggerClick(); }), -1);
    }
    {
        SoundcloudLoginForm form (infos, token);
        auto escape = [&]
        {
            // Escape goes to the dialog window around the form, which exists only while the form
            // runs modally. The call through the base class still reaches the window's own
            // handler.
            if (auto* dialog = form.findParentComponentOfClass<juce::DialogWindow>())
                static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        };
        EXPECT_EQ (runWith (form, false, escape), 0);
    }
    EXPECT_TRUE (token.needsSignIn());
}

} // namespace
