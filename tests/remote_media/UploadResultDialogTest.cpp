/*
 * Checks the dialog shown after an upload: its heading, link buttons, layout, the fetching of the
 * site's picture and the life of its window. Most tests start from a successful result with local
 * links, change the fields they are about and build the dialog afterwards, because it is laid out
 * from the result it is given. The picture test waits for a fetch to fail, and the last one goes
 * through two modal windows to show who owns what.
 */
#include "remote_media/ResultDialogWindow.h"
#include "remote_media/UploadResultDialog.h"
#include "remote_media/sites/SoundcloudServiceInfos.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

class ResultDialog : public ::testing::Test
{
protected:
    static UploadResult succeeded (int links)
    {
        UploadResult result (true);

        // Links are stored by name: the first is "View" and every later one "Edit", so a third
        // would replace the second. Ask for two at most.
        for (int i = 0; i < links; ++i)
            result.links.set (i == 0 ? "View" : "Edit", "https://127.0.0.1:1/" + juce::String (i));

        return result;
    }

    core::Ref<Service> site { new Alpha ({}) };
    SoundcloudServiceInfos infos { juce::StringPairArray() };
};

TEST_F (ResultDialog, ASuccessShowsItsHeadingAndOneButtonPerLink)
{
    auto result = succeeded (1);
    UploadResultDialog dialog (site, infos, result);

    EXPECT_EQ (dialog.getWidth(), 300);
    EXPECT_EQ (dialog.getHeight(), 240);
    EXPECT_EQ (dialog.getHeadingText(), "Your file is available:");
    auto links = dialog.getVisibleLinks();
    ASSERT_EQ (links.size(), 1);
    EXPECT_EQ (links[0]->getButtonText(), "View");
    EXPECT_EQ (links[0]->getURL().toString (true), "https://127.0.0.1:1/0");
    EXPECT_EQ (links[0]->getBounds(), juce::Rectangle<int> (10, 190, 280, 30));
    EXPECT_EQ (dialog.getLogoView()->getBounds(), juce::Rectangle<int> (0, 20, 300, 120));
    EXPECT_EQ (dialog.getServiceName(), "Alpha");

    result.headline = "Shared";
    EXPECT_EQ (UploadResultDialog (site, infos, result).getHeadingText(), "Shared");
}

TEST_F (ResultDialog, AFailureShowsTheSitesMessageAndCodeAndNoLinks)
{
    struct Case { const char* message; const char* code; const char* shown; };
    // The code appears in brackets only when there is one.
    const Case cases[] = {
        { "Quota reached", "413", "Completed with error: Quota reached (code:413)." },
        { "The site could not be reached.", "", "Completed with error: The site could not be reached.." },
        { "Informations upload failled.\nDaily limit", "", "Completed with error: Informations upload failled.\nDaily limit." },
    };

    for (auto& c : cases)
    {
        // The result still carries two links, so the check below shows that a failure hides them
        // rather than that there were none.
        auto result = succeeded (2);
        result.failed = true;
        result.message = c.message;
        result.code = c.code;
        UploadResultDialog dialog (site, infos, result);
        EXPECT_EQ (dialog.getHeadingText(), c.shown);
        EXPECT_TRUE (dialog.getVisibleLinks().isEmpty()) << c.message;
    }
}

TEST_F (ResultDialog, APictureMakesRoomAboveTheHeading)
{
    auto result = succeeded (1);
    result.picture = juce::Image (juce::Image::ARGB, 144, 127, true);
    UploadResultDialog dialog (site, infos, result);

    // A picture 127 high adds 137 to the usual height of 240, and the link button moves down by
    // the same amount, from 190 to 327. The width stays at 300.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (300, 377));
    EXPECT_EQ (dialog.getVisibleLinks()[0]->getBounds(), juce::Rectangle<int> (10, 127 + 160 + 40, 280, 30));
}

// The site names the new video's picture at once but may serve it only later, or never: the
// spinner stops, the site's logo stays and a line says so, both when nothing answers at the address
// and when something takes the connection and then says nothing.
TEST_F (ResultDialog, APictureThatCannotBeFetchedLeavesTheLogoAndSaysSo)
{
    juce::StreamingSocket silent;
    // Port 0 lets the system choose a free one. The system completes connections to a listening
    // socket by itself, and as nothing here reads or answers, a client is left waiting.
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));

    for (const auto port : { 1, silent.getBoundPort() })
    {
        auto result = succeeded (1);
        result.thumbnailUrl = "https://127.0.0.1:" + juce::String (port) + "/thumb/take";
        UploadResultDialog dialog (site, infos, result);
        EXPECT_TRUE (dialog.getLogoView()->isTimerRunning()) << "no spinner while the picture is fetched";
        EXPECT_FALSE (dialog.getNoPictureLabel().isVisible());

        // The wait is long because the silent port gives no error; that fetch ends only when it
        // times out.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
            return ! dialog.getLogoView()->isTimerRunning() && dialog.getNoPictureLabel().isVisible(); }, 120000))
            << "still fetching from port " << port;
        // Checked first, as two empty images would also compare equal in the next line. That
        // comparison asks for the same shared pixel data, not for similar pixels.
        EXPECT_TRUE (infos.logo.isValid());
        EXPECT_TRUE (dialog.getLogoView()->getImage() == infos.logo) << "the site's logo is gone";
        EXPECT_EQ (dialog.getNoPictureLabel().getText(), "No picture of the video yet");
        EXPECT_FALSE (dialog.getLogoView()->getBounds().intersects (dialog.getNoPictureLabel().getBounds())) << "the line hides the logo";
    }
}

TEST_F (ResultDialog, KeepsItsServiceAliveAndItsWindowGoesWithIt)
{
    auto result = succeeded (1);
    auto dialog = std::make_unique<UploadResultDialog> (site, infos, result);
    // One reference is the fixture's, the other the dialog's.
    EXPECT_EQ (site->getReferenceCount(), 2);

    // Escape (the window's close) ends the modal loop; the window stays until it is replaced.
    juce::MessageManager::callAsync ([&] { dialog->getWindow()->closeButtonPressed(); });
    EXPECT_EQ (dialog->showInWindow(), 0);
    // A SafePointer turns null when its component is deleted, so it can tell a hidden window from
    // a destroyed one.
    juce::Component::SafePointer<ResultDialogWindow> first (dialog->getWindow());
    ASSERT_NE (first, nullptr);
    EXPECT_FALSE (dialog->hasVisibleWindow());

    juce::MessageManager::callAsync ([&] { EXPECT_TRUE (dialog->hasVisibleWindow()); dialog->getWindow()->closeButtonPressed(); });
    dialog->showInWindow();
    EXPECT_EQ (first, nullptr) << "a second window replaces the first";
    juce::Component::SafePointer<ResultDialogWindow> second (dialog->getWindow());
    ASSERT_NE (second, nullptr);

    // Destroying the dialog deletes its last window and gives back its reference to the service.
    dialog.reset();
    EXPECT_EQ (second, nullptr);
    EXPECT_EQ (site->getReferenceCount(), 1);
}

} // namespace
