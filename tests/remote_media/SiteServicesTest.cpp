/*
 * Checks the real site services against a local HTTP server: what they describe and accept, how a
 * sign-in is stored, restored, renewed and forgotten, and which sites a manager builds. The
 * configuration points every host setting at that server, and the fake browser and program take
 * the place of the user's. Sign-in state passes from one service object to the next through
 * RemoteSettings, so several tests destroy one object and build another to prove what was really
 * stored. Login windows run modal loops, so clicks on them are queued before the call that opens
 * them.
 */
#include "remote_media/RemoteSettings.h"
#include "remote_media/ServiceManager.h"
#include "remote_media/WebRequests.h"
#include "remote_media/sites/DailymotionService.h"
#include "remote_media/sites/FacebookService.h"
#include "remote_media/sites/MixcloudService.h"
#include "remote_media/sites/SoundcloudService.h"
#include "remote_media/sites/YoutubeService.h"
#include "tests/remote_media/support/FakeBrowser.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/remote_media/support/LocalSiteServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

// The key of SoundCloud's stored sign-in. The literal is too large for a signed int, hence the
// cast.
constexpr int soundcloudSetting = (int) 0xff050002;

// The members are built before SetUp and destroyed after TearDown, so the server and the program's
// settings are there whenever RemoteSettings is deleted.
class SiteServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        // The settings object is shared by the whole process; without this, a test could go on
        // with the one an earlier test had used.
        RemoteSettings::deleteInstance();
    }

    void TearDown() override
    {
        RemoteSettings::deleteInstance();
        folder.deleteRecursively();
    }

    // Sets all 25 pairs of site and host kind, such as SOUNDCLOUD_API_HOST, whether or not the
    // site reads that one, so that no request leaves the machine for a host forgotten here.
    juce::StringPairArray configuration() const
    {
        juce::StringPairArray set (true);

        for (auto* site : { "SOUNDCLOUD", "YOUTUBE", "MIXCLOUD", "DAILYMOTION", "FACEBOOK" })
            for (auto* kind : { "WEB", "API", "APIS", "ACCOUNTS", "GRAPH" })
                set.set (juce::String (site) + "_" + kind + "_HOST", server.address (""));

        set.set ("SOUNDCLOUD_CLIENTID", "sc-client");
        return set;
    }

    /** Clicks the Cancel button of the login window on top, from inside its modal loop. */
    static void cancelTopWindowLater()
    {
        // Posted before the window exists and handled by the window's own modal loop. It looks
        // once: if no login form is on top at that moment, nothing is clicked.
        juce::MessageManager::callAsync ([]
        {
            if (auto* top = juce::ModalComponentManager::getInstance()->getModalComponent (0))
                if (auto* dialog = dynamic_cast<juce::DialogWindow*> (top))
                    if (auto* form = dynamic_cast<LoginForm*> (dialog->getContentComponent()))
                        form->getCancelButton().triggerClick();
        });
    }

    // Declared ahead of the server, browser and program, so both variables are overridden before
    // those are built and stay so until they are gone.
    test_support::ScopedEnvironment noBus { "DBUS_SESSION_BUS_ADDRESS", "" };
    test_support::ScopedEnvironment noRuntime { "XDG_RUNTIME_DIR", "" };
    LocalSiteServer server;
    FakeBrowser browser;
    // Must stay above the program, which is built on this folder.
    juce::File folder { test_support::createUniqueTempFolder ("remote-media-sites") };
    FakeProgram program { folder };
};

TEST_F (SiteServices, DescribeThemselves)
{
    auto set = configuration();
    SoundcloudService soundcloud (set);
    YoutubeService youtube (set);
    MixcloudService mixcloud (set);
    DailymotionService dailymotion (set);

    struct Case { Service* site; const char* name; int kind; bool remoteTracks; const char* wildcardsStart; };
    // The two sound sites share kind 4 and the two video sites kind 8. Just the start of each
    // wildcard list is compared, so formats can be added at its end.
    const Case cases[] = {
        { &soundcloud, "SoundCloud", 4, true, "*.ogg;*.mp2;*.mp3;" },
        { &youtube, "Youtube", 8, true, "*.vob;*.mov;" },
        { &mixcloud, "Mixcloud", 4, false, "*.ogg;*.mp3;*.mp4;" },
        { &dailymotion, "Dailymotion", 8, false, "*.vob;*.mov;" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.site->getName(), c.name);
        EXPECT_EQ (c.site->getKind(), c.kind);
        EXPECT_EQ (c.site->supportsRemoteTracks(), c.remoteTracks);
        EXPECT_TRUE (c.site->supportsUpload());
        EXPECT_TRUE (c.site->isSite());
        EXPECT_TRUE (c.site->getWildcards().startsWith (c.wildcardsStart));
        EXPECT_TRUE (c.site->getLogo().isValid());
    }

    EXPECT_TRUE (youtube.canUpload ("set.WEBM"));
    EXPECT_FALSE (soundcloud.canUpload ("set.wav"));
}

TEST_F (SiteServices, FacebookTakesOnlyNamesEndingInADotOrAStar)
{
    core::Ref<FacebookService> made (new FacebookService (configuration()));
    auto& facebook = *made;
    // The patterns are not used as globs: their extensions are the empty text and a literal star.
    // "video." ends in the first and "video.*" in the second, while mp4 equals neither.
    EXPECT_EQ (facebook.getWildcards(), "*.;*.*;");
    EXPECT_TRUE (facebook.canUpload ("video."));
    EXPECT_TRUE (facebook.canUpload ("video.*"));
    EXPECT_FALSE (facebook.canUpload ("video.mp4"));
    EXPECT_EQ (facebook.getKind(), 32);
}

TEST_F (SiteServices, SignInStoresTheStateAndSignOutForgetsIt)
{
    {
        SoundcloudService site (configuration());
        EXPECT_TRUE (site.getToken().needsSignIn());
        EXPECT_TRUE (site.signIn (true, true));
        // The program's own settings hold just a marker in place of the sign-in state; the state
        // itself is read through RemoteSettings.
        EXPECT_EQ (program.settingsManager.copyValue (soundcloudSetting).getString(), RemoteSettings::protectedMarker);
    }

    // A new service object restores the sign-in from the setting.
    SoundcloudService again (configuration());
    EXPECT_FALSE (again.getToken().needsSignIn());
    // No click is queued here, so a login window would hold the test in its modal loop.
    EXPECT_TRUE (again.prepareBrowse ("SoundCloud/tracks")) << "signed in: no window";

    again.signOut();
    // A fresh object reads the setting again, which shows that the stored state went too and not
    // just the token in memory.
    EXPECT_TRUE (SoundcloudService (configuration()).getToken().needsSignIn());
}

TEST_F (SiteServices, ACancelledLoginWindowEndsTheSignInAndPrivateListsNeedIt)
{
    SoundcloudService site (configuration());
    EXPECT_TRUE (site.prepareBrowse ("SoundCloud/search/tracks?q=x")) << "public lists need no sign-in";

    // Has to come first: prepareBrowse does not return until its window has closed.
    cancelTopWindowLater();
    EXPECT_FALSE (site.prepareBrowse ("SoundCloud/favorites"));
    EXPECT_TRUE (site.getToken().needsSignIn());
    EXPECT_EQ (browser.countRuns(), 0);
}

TEST_F (SiteServices, TakeNoSignInCodeHandedToTheProgramFromOutside)
{
    SoundcloudService soundcloud (configuration());
    YoutubeService youtube (configuration());

    // The code and state that the site's redirect carries, handed to the program as an address.
    FormRequest control (server.url ("/control").withParameter ("authorize_json", "1"));
    sendRequest (control, nullptr, {}, {}, "POST", true, false, nullptr);
    auto authorization = soundcloud.getToken().startAttempt();
    auto redirect = juce::URL (juce::JSON::parse (getRequest (juce::URL (authorization), false))["redirect"].toString());
    // Names and values are parallel arrays, so the index of a name finds its value. An absent name
    // gives index -1, for which JUCE's StringArray returns an empty string.
    auto value = [&] (const char* name) { return redirect.getParameterValues()[redirect.getParameterNames().indexOf (name)]; };
    // Carries the attempt's genuine code and state, so a refusal can only be due to the way it
    // arrived.
    auto handOff = "dummy://auth/soundcloud/?code=" + value ("code") + "&state=" + value ("state");

    // Only the attempt's loopback listener takes a code, even one with the attempt's own state.
    const juce::String refused[] = {
        handOff,
        "dummy://auth/soundcloud/?code=abc&state=forged",
        "dummy://auth/youtube/?state=x",
        "dummy://other/soundcloud/?code=abc&state=x",
        "dummy://auth/soundcloud/?code=%C0%80&state=x",
        "dummy://auth/facebook/?access_token=stolen&expires_in=99",
        "no address at all",
    };

    for (auto& text : refused)
    {
        EXPECT_FALSE (soundcloud.handleURL (text)) << text;
        EXPECT_FALSE (youtube.handleURL (text)) << text;
    }

    EXPECT_TRUE (soundcloud.getToken().needsSignIn());
    EXPECT_TRUE (soundcloud.getToken().isSignInPending()) << "the attempt still waits for its own redirect";
}

TEST_F (SiteServices, ARenewedGrantIsKeptWhereverTheRenewalRan)
{
    constexpr int dailymotionSetting = (int) 0xff050005;
    // Reads through RemoteSettings, so that the text can be compared with the token's own state.
    auto stored = [] { return RemoteSettings::getInstance()->getValue (dailymotionSetting); };

    // Grants of one second, each renewal with a new refresh token (the site replaces it).
    for (auto* name : { "expires_in", "new_refresh" })
    {
        FormRequest control (server.url ("/control").withParameter (name, "1"));
        sendRequest (control, nullptr, {}, {}, "POST", true, false, nullptr);
    }

    auto set = configuration();
    set.set ("DAILYMOTION_CLIENTID", "dm-client");
    juce::String signedIn;
    {
        DailymotionService site (set);
        ASSERT_TRUE (site.signIn (true, true));
        signedIn = stored();
        // The grant must have run out before the object goes, so that the next one finds an
        // expired token and has to renew it.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return site.getToken().hasExpired(); }));
    }

    // Renewed while the next service object restored the token.
    DailymotionService site (set);
    ASSERT_FALSE (site.getToken().needsSignIn());
    // No messages are handled between building the object and this check, so the renewed state is
    // stored during construction.
    EXPECT_NE (stored(), signedIn);
    EXPECT_EQ (stored(), site.getToken().getState());

    // Renewed on an upload's thread.
    auto restored = stored();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return site.getToken().hasExpired(); }));
    std::thread upload ([&] { site.getToken().getAccessToken (true); });
    // Joined while the message loop stands still, so the renewal must finish without the message
    // thread. The new state may be stored by a later message, which is why the next line waits for
    // it.
    upload.join();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return stored() != restored; }));
    EXPECT_EQ (stored(), site.getToken().getState());
}

TEST_F (SiteServices, TheManagerBuildsTheSitesThatTheConfigurationEnables)
{
    auto set = configuration();
    set.set ("SOUNDCLOUD_ENABLED", "true");
    set.set ("MIXCLOUD_ENABLED", "false");
    set.set ("YOUTUBE_ENABLED", "true");
    set.set ("DAILYMOTION_ENABLED", "true");
    ServiceManager manager (set);

    juce::StringArray names;
    for (auto& d : manager.getServiceDescriptions())
        names.add (d.name);

    // Mixcloud is switched off and Facebook has no ENABLED entry at all; comparing the whole list
    // shows that both are left out.
    EXPECT_EQ (names, juce::StringArray ({ "SoundCloud", "Youtube", "Dailymotion" }));
    EXPECT_NE (manager.getService ("Youtube", false), nullptr);
}

} // namespace
