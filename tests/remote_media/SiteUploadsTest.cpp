/*
 * Sends uploads from the real site services to a local server and checks the requests, the stored
 * sign-in, the prepared folders and where the result is shown. Each test first sets the server's
 * answers and queues its clicks, then calls upload, which stays in the details form's modal loop
 * until a queued click ends it. The transfer then goes on in the background while the test runs
 * the message loop. Ended tasks and their result dialogs are read from the manager, closed result
 * windows from ResultWindowCloser.
 */
#include "remote_media/RemoteSettings.h"
#include "remote_media/UploadPreparation.h"
#include "remote_media/sites/FacebookService.h"
#include "remote_media/sites/MixcloudService.h"
#include "remote_media/sites/SoundcloudLoginForm.h"
#include "remote_media/sites/SoundcloudService.h"
#include "remote_media/sites/YoutubeService.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/remote_media/support/UploadFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

/** Acts on the content of that type of the modal window on top, from inside its loop, once it
    shows (giving up after some seconds). */
template <typename Content>
void onTopWindowLater (std::function<void (Content&)> act, int triesLeft = 500)
{
    // Looks every 10 ms, at most 501 times with the default, so it gives up after about five
    // seconds. Giving up records a failure but closes nothing. After a match it does not look
    // again, so one call serves one window.
    juce::Timer::callAfterDelay (10, [act, triesLeft]
    {
        // With no modal window the lookup gives null, which dynamic_cast passes on, so that case
        // ends up in the retry below.
        auto* top = dynamic_cast<juce::DialogWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        auto* content = top != nullptr ? dynamic_cast<Content*> (top->getContentComponent()) : nullptr;

        if (content != nullptr)
            act (*content);
        else if (triesLeft > 0)
            onTopWindowLater (act, triesLeft - 1);
        else
            ADD_FAILURE() << "no " << typeid (Content).name() << " on top";
    });
}

/** Closes every result window that shows, as the user would, also from inside its modal loop. */
class ResultWindowCloser : private juce::Timer
{
public:
    ResultWindowCloser() { startTimer (20); }
    ~ResultWindowCloser() override { stopTimer(); }

    std::atomic<int> closed { 0 };
    juce::String lastHeading;

private:
    // Runs on the message thread, also while a result window's modal loop is blocking the test's
    // own code.
    void timerCallback() override
    {
        // Counts down because closing a window can take it off the desktop, which would shift the
        // indices still to come. Hidden windows are passed over, so one that has closed but still
        // exists is not counted again.
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* window = dynamic_cast<ResultDialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (window->isVisible())
                {
                    // Read before closing, since the dialog may be gone afterwards.
                    if (auto* dialog = dynamic_cast<UploadResultDialog*> (window->getContentComponent()))
                        lastHeading = dialog->getHeadingText();

                    ++closed;
                    window->closeButtonPressed();
                }
    }
};

/** The real sites against the stand-in, under a service manager, signed in already. */
class SiteUploads : public UploadFixture
{
protected:
    void SetUp() override
    {
        UploadFixture::SetUp();
        RemoteSettings::deleteInstance();
    }

    // The settings object goes first, while the folder the program was built on still exists; the
    // base class cleans up last.
    void TearDown() override
    {
        RemoteSettings::deleteInstance();
        programFolder.deleteRecursively();
        UploadFixture::TearDown();
    }

    template <typename Site>
    core::Ref<Site> signedInSite()
    {
        core::Ref<Site> site (new Site (configuration()));
        // Signs the site in without a window or a request. Tests look for this text in the stored
        // settings to tell whether the sign-in was kept or forgotten.
        site->getToken().setAccessToken ("token-1", false);
        return site;
    }

    template <typename Site>
    bool waitForTheEnd (Site& site)
    {
        // This covers the site's side only; the manager may record the ended task a little later,
        // so checks on the manager wait again.
        return test_support::runMessageLoopUntil ([&] { return ! site.isUploading(); }, 30000);
    }

    /** The headings of the result dialogs the manager keeps with their ended tasks. */
    juce::StringArray keptDialogs()
    {
        juce::StringArray headings;

        // Ended tasks are found through their messages. One that has a message but no result
        // dialog is skipped, so this list can be shorter than the messages.
        for (auto& [task, message] : managed.manager().getEndMessages())
            if (auto* dialog = dynamic_cast<UploadResultDialog*> (managed.manager().getEndComponent (task)))
                headings.add (dialog->getHeadingText());

        return headings;
    }

    UploadDetails quietDetails() const
    {
        auto details = recordingDetails();
        details.fixedTags = { "Zentrova", "Calderwave" };
        return details;
    }

    test_support::ScopedEnvironment noBus { "DBUS_SESSION_BUS_ADDRESS", "" };
    test_support::ScopedEnvironment noRuntime { "XDG_RUNTIME_DIR", "" };
    juce::File programFolder { test_support::createUniqueTempFolder ("remote-media-program") };
    FakeProgram program { programFolder };
    // Declared last and so destroyed first, while the program and its folder are still there. The
    // tests make their sites themselves rather than asking this manager for them.
    ManagerFixture managed { juce::StringArray() };
};

TEST_F (SiteUploads, SoundcloudSendsWhatTheFormKeptAndKeepsItsResultDialog)
{
    answer ("/tracks.json", R"({"id": 42, "permalink_url": "https://site/t/42"})");
    auto site = signedInSite<SoundcloudService>();

    // Queued before upload, which does not return while the form is open.
    onTopWindowLater<SoundcloudUploadDetailsForm> ([] (SoundcloudUploadDetailsForm& form)
    {
        form.getDescriptionEditor().setText ("Edited in the form", true);
        // JUCE's TextEditor tells its listeners of a change by a posted message. Clicking in a
        // later message lets the form take in the new text before OK closes it.
        juce::MessageManager::callAsync ([&form] { form.getOkButton().triggerClick(); });
    });
    auto started = site->upload (quietDetails());

    ASSERT_FALSE (started.failed);
    ASSERT_TRUE (waitForTheEnd (*site));
    EXPECT_FALSE (site->getLastResult().failed) << site->getLastResult().message;
    // The link comes from permalink_url in the answer set above.
    EXPECT_EQ (site->getLastResult().links["View"], "https://site/t/42");

    auto uploads = requestsTo ("/tracks.json");
    ASSERT_EQ (uploads.size(), 1);
    auto fields = formFields (uploads[0]);
    EXPECT_EQ (fields["track[description]"].toString(), "Edited in the form");
    // Each tag is written with a space before it, so the list starts with one; the site's own
    // source tag follows the fixed tags.
    EXPECT_EQ (fields["track[tag_list]"].toString(), " Zentrova Calderwave soundcloud:source=zentrova");
    EXPECT_EQ (fields["track[sharing]"].toString(), "private");

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return managed.manager().getEndedTaskCount() == 1; }));
    // The token was put straight on the site object; by now it is in the settings too, where a new
    // service object would find it.
    EXPECT_TRUE (RemoteSettings::getInstance()->getValue ((int) 0xff050002).contains ("token-1"));
}

TEST_F (SiteUploads, CancelOrALogoutWithoutANewSignInStartsNothing)
{
    auto site = signedInSite<SoundcloudService>();

    onTopWindowLater<SoundcloudUploadDetailsForm> ([] (SoundcloudUploadDetailsForm& form) { form.getCancelButton().triggerClick(); });
    // Cancelling the form leaves the sign-in alone, so the same site can open the form again for
    // the logout case.
    EXPECT_TRUE (site->upload (quietDetails()).failed);

    onTopWindowLater<SoundcloudUploadDetailsForm> ([] (SoundcloudUploadDetailsForm& form)
    {
        form.getLogoutButton().triggerClick();
        // triggerClick only posts the click, so this search is already queued when the logout is
        // handled and the login window opens.
        onTopWindowLater<SoundcloudLoginForm> ([] (SoundcloudLoginForm& login) { login.getCancelButton().triggerClick(); });
    });
    EXPECT_TRUE (site->upload (quietDetails()).failed);

    EXPECT_TRUE (site->getToken().needsSignIn());
    EXPECT_FALSE (RemoteSettings::getInstance()->getValue ((int) 0xff050002).contains ("token-1")) << "signed out in the settings too";
    EXPECT_EQ (requestsTo ("/tracks.json").size(), 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

// A recording the site takes only converted gets a private folder for the converted file when the
// upload is prepared: an upload that never starts (the form cancelled, the sign-in given up) takes
// the folder away with it, as a finished one does.
TEST_F (SiteUploads, AnUploadThatNeverStartsLeavesNoPreparedFolder)
{
    ScriptedConverter converter;
    auto site = signedInSite<SoundcloudService>();
    // SoundCloud does not take wav, so preparing this recording calls for a conversion and with it
    // a private folder.
    const auto wave = folder.getChildFile ("Concert 4.wav");
    ASSERT_TRUE (wave.replaceWithText ("sound"));
    const RecordingFacts facts { "Night Set", "Played live", wave.getFullPathName(), {}, 2000.0 };

    // Each entry only queues clicks; they take effect inside the upload call that follows.
    const std::function<void()> endings[] = {
        [] { onTopWindowLater<SoundcloudUploadDetailsForm> ([] (SoundcloudUploadDetailsForm& form) { form.getCancelButton().triggerClick(); }); },
        []
        {
            onTopWindowLater<SoundcloudUploadDetailsForm> ([] (SoundcloudUploadDetailsForm& form)
            {
                form.getLogoutButton().triggerClick();
                onTopWindowLater<SoundcloudLoginForm> ([] (SoundcloudLoginForm& login) { login.getCancelButton().triggerClick(); });
            });
        },
    };

    for (const auto& end : endings)
    {
        // Prepared anew for each ending, because the failed upload before it has removed its
        // folder.
        const auto details = UploadPreparation().makeDetails (facts, "Soundcloud", *site);
        ASSERT_TRUE (details.has_value());
        const auto prepared = juce::File (details->uploadFile).getParentDirectory();
        // Makes sure that the folder checked for removal below is the private one and not the
        // recording's own.
        ASSERT_TRUE (UploadPreparation::isOwnFolder (prepared) && prepared.isDirectory());

        end();
        EXPECT_TRUE (site->upload (*details).failed);
        EXPECT_FALSE (prepared.exists()) << prepared.getFullPathName();
        EXPECT_TRUE (wave.existsAsFile()) << "the recording itself stays";
    }

    // Preparing only makes the folder and names the file in it; no conversion runs for an upload
    // that does not start.
    EXPECT_EQ (converter.calls, 0);
    EXPECT_EQ (requestsTo ("/tracks.json").size(), 0);
}

TEST_F (SiteUploads, EachSiteShowsItsResultAsItShould)
{
    answer ("/upload/", R"({"error": {"message": "Bad mp3", "type": "UploadError"}})", 400);
    answer ("/v2.1/me/com_zentrova_vardic:mix", R"({"id": "7"})");
    // Lives across both blocks, so its count covers both sites: 0 after Mixcloud and 1 after
    // Facebook.
    ResultWindowCloser closer;

    {
        SCOPED_TRACE ("Mixcloud: kept by the manager, never in a window");
        auto site = signedInSite<MixcloudService>();
        onTopWindowLater<MixcloudUploadDetailsForm> ([] (MixcloudUploadDetailsForm& form) { form.getOkButton().triggerClick(); });
        auto details = quietDetails();
        // Asks for a result window on purpose, to show that Mixcloud opens none even then.
        details.showResult = true;
        ASSERT_FALSE (site->upload (details).failed);
        ASSERT_TRUE (waitForTheEnd (*site));
        // The site reports just the message from the JSON answer; the dialog's heading, checked at
        // the end, adds the error type as its code.
        EXPECT_EQ (site->getLastResult().message, "Bad mp3");
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return keptDialogs().size() == 1; }));
        EXPECT_EQ (closer.closed, 0);
    }

    {
        SCOPED_TRACE ("Facebook: always in a window, never kept");
        auto site = signedInSite<FacebookService>();
        onTopWindowLater<FacebookUploadDetailsForm> ([] (FacebookUploadDetailsForm& form) { form.getOkButton().triggerClick(); });
        // These details do not ask for a result window here, yet one is expected.
        ASSERT_FALSE (site->upload (quietDetails()).failed);
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return closer.closed == 1; }, 30000));
        EXPECT_EQ (closer.lastHeading, "Your file is available:");
        EXPECT_TRUE (waitForTheEnd (*site));
        // A kept Facebook dialog would add a second heading, so the single entry shows that its
        // window was its only result.
        EXPECT_EQ (keptDialogs(), juce::StringArray ({ "Completed with error: Bad mp3 (code:UploadError)." })) << "only Mixcloud's";
    }
}

} // namespace
