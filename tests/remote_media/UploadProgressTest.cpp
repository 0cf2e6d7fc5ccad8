/*
 * Checks which part of a status the progress window shows, which tasks it follows and how it
 * closes its dialog: with 1 after its upload has finished and with 0 after Cancel. The scripted
 * sites report a preset progress and keep their task running until release is set or the task is
 * cancelled. Since the window learns of all this through messages, the tests pump the loop until
 * the expected state appears.
 */
#include "remote_media/ServiceManager.h"
#include "remote_media/UploadProgress.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

TEST (UploadProgress, ShowsTheThirdPartOfTheStatusText)
{
    struct Case { const char* text; const char* shown; };
    // The text is split at colons, except inside quotes, and the third piece is shown with its
    // quotes kept. Fewer than three pieces give an empty text.
    const Case cases[] = {
        { "Alpha: 42.5%:sending", "sending" },
        { "Alpha: 42.5%:step: 2 of 3", "step" },
        { "Alpha: 42.5%:\"step: 2 of 3\"", "\"step: 2 of 3\"" },
        { "Alpha: 42.5%", "" },
        { "", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (UploadProgress::statusPartOf (c.text), c.shown) << c.text;
}

/** A progress window of one site in a dialog that is modal without blocking the test. */
struct ProgressDialog
{
    explicit ProgressDialog (Service* site)
        : content (new UploadProgress (site, nullptr))
    {
        dialog.setContentNonOwned (content.get(), true);
        dialog.addToDesktop();
        // Returns at once, unlike a modal loop. The callback stores the exit code later, so result
        // stays -1 while the dialog is open.
        dialog.enterModalState (false, juce::ModalCallbackFunction::create ([this] (int r) { result = r; }));
    }

    // content is declared after dialog and is therefore destroyed first; the dialog has to let go
    // of it before that.
    ~ProgressDialog() { dialog.clearContentComponent(); }

    bool closed() const { return ! dialog.isCurrentlyModal(); }

    juce::DialogWindow dialog { "Uploading", juce::Colours::black, true, false };
    std::unique_ptr<UploadProgress> content;
    int result = -1;
};

TEST (UploadProgress, FollowsItsOwnSiteOnlyAndClosesWithHowItEnded)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();
    auto alpha = manager.getService ("Alpha", true);
    auto beta = manager.getService ("Beta", true);

    ProgressDialog window (beta.get());

    Alpha::script().progressToReport = 70.0f;
    ASSERT_TRUE (startServiceTask (*alpha));
    Alpha::script().release = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! manager.hasTask (alpha); }));
    // Gives messages still waiting for the window their turn; otherwise the checks below could
    // pass merely because nothing had arrived yet.
    ASSERT_TRUE (test_support::runPostedMessages());

    // Another site's upload moved nothing and closed nothing.
    EXPECT_FALSE (window.closed());
    EXPECT_EQ (window.content->getProgress(), 0.0);

    Beta::script().progressToReport = 25.0f;
    ASSERT_TRUE (startServiceTask (*beta));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return window.content->getStatusLine() == "sending"; }));
    // The task reports percent, the window a fraction: 25 becomes 0.25.
    EXPECT_EQ (window.content->getProgress(), 0.25);

    Beta::script().release = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return window.result >= 0; }));
    EXPECT_EQ (window.result, 1);
}

TEST (UploadProgress, CancelStopsTheUploadAndClosesWithZero)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();
    auto site = manager.getService ("Alpha", true);
    ProgressDialog window (site.get());

    // Before the window knows of a task, Cancel does nothing.
    window.content->getCancelButton().triggerClick();
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_FALSE (window.closed());

    ASSERT_TRUE (startServiceTask (*site));
    // Waits until the task is really running, so that Cancel meets a started upload.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return Alpha::script().runs == 1; }));
    window.content->getCancelButton().triggerClick();

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return window.result >= 0; }));
    EXPECT_EQ (window.result, 0);
    EXPECT_FALSE (manager.hasTask (site));
}

} // namespace
