/*
 * Runs the details forms of five sites on JUCE's real message loop and checks that what the
 * widgets show and what the details object holds stay the same. Each test builds a details object
 * first and a form over it; the form writes edits into that object, so the object has to outlive
 * the form. All forms share the fixture's token. Tests that need no exit code change widgets and
 * pump the loop, while the others queue their clicks before the modal loop starts, because the
 * call that shows the form does not return until it is closed.
 */
#include "remote_media/sites/DailymotionUploadDetailsForm.h"
#include "remote_media/sites/FacebookUploadDetailsForm.h"
#include "remote_media/sites/MixcloudUploadDetailsForm.h"
#include "remote_media/sites/SoundcloudAuthToken.h"
#include "remote_media/sites/SoundcloudUploadDetailsForm.h"
#include "remote_media/sites/YoutubeUploadDetailsForm.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

/** The forms of every site over one signed-in token, with the published hosts (nothing is sent). */
class DetailsForms : public ::testing::Test
{
protected:
    /** Types into the editor as the user would: the form hears of it once the message comes. */
    static void type (juce::TextEditor& editor, const juce::String& text)
    {
        // The second argument asks for a change notification, which JUCE posts as a message
        // instead of calling the listeners at once. Without the pump below, the details would
        // still hold the old text when a test reads them.
        editor.setText (text, true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** Shows the form modally and, from inside its loop, does what the test says; the exit code. */
    static int runWith (UploadDetailsForm& form, std::function<void()> inside)
    {
        // Queued before runModal, which blocks: the callback first gets its turn when the modal
        // loop dispatches messages. It must lead to the form being closed, or runModal does not
        // return.
        juce::MessageManager::callAsync (std::move (inside));
        return form.runModal();
    }

    // Members are built in the order they are declared, so this empty set has to stand before the
    // infos that read it, and soundcloudInfos before the token.
    juce::StringPairArray none;
    SoundcloudServiceInfos soundcloudInfos { none };
    YoutubeServiceInfos youtubeInfos { none };
    MixcloudServiceInfos mixcloudInfos { none };
    DailymotionServiceInfos dailymotionInfos { none };
    FacebookServiceInfos facebookInfos { none };
    SoundcloudAuthToken token { soundcloudInfos, {} };
};

TEST_F (DetailsForms, ShowTheDetailsAndKeepThemPrivateUntilTheUserChooses)
{
    // Privacy and the tracklist option are left untouched here, so the form shows their defaults:
    // private, with the tracklist posted.
    SoundcloudUploadDetails details;
    details.title = "Night";
    details.description = "Two\nlines";
    details.tags = { "deep", "house" };
    SoundcloudUploadDetailsForm form (soundcloudInfos, details, token);

    EXPECT_EQ (form.getTitleEditor().getText(), "Night");
    EXPECT_EQ (form.getDescriptionEditor().getText(), "Two\nlines");
    EXPECT_EQ (form.getTagsEditor().getText(), "deep,house");
    EXPECT_EQ (form.getPrivacyBox().getText(), "Private");
    EXPECT_TRUE (form.getTracklistToggle().getToggleState());
    // Only the size is compared; withZeroOrigin drops whatever position the form has.
    EXPECT_EQ (form.getBounds().withZeroOrigin(), juce::Rectangle<int> (300, 600));
    EXPECT_EQ (form.getTitleEditor().getBounds(), juce::Rectangle<int> (90, 214, 190, 20));
    EXPECT_EQ (form.getOkButton().getBounds(), juce::Rectangle<int> (20, 562, 120, 30));
    EXPECT_EQ (form.getCancelButton().getBounds(), juce::Rectangle<int> (160, 562, 120, 30));

    // Every change reaches the details at once.
    form.getPrivacyBox().setSelectedId (1, juce::sendNotificationSync);
    // triggerClick only posts the click. It is delivered by the pump inside the type call that
    // follows, so the toggle can be checked only after that call.
    form.getTracklistToggle().triggerClick();
    type (form.getDescriptionEditor(), "Edited");
    EXPECT_EQ (details.description, "Edited");
    EXPECT_EQ (details.sharing, "public");
    EXPECT_FALSE (details.postTracklistAsComments);

    struct Case { int item; const char* status; };
    YoutubeUploadDetails video;
    YoutubeUploadDetailsForm youtube (youtubeInfos, video, token);
    EXPECT_EQ (youtube.getPrivacyBox().getText(), "Private");

    // The numbers are item ids of the box, which start at 1 in JUCE because 0 means that nothing
    // is selected. The notification is synchronous, so the status can be read on the next line.
    for (auto c : { Case { 1, "public" }, Case { 2, "unlisted" }, Case { 3, "private" } })
    {
        youtube.getPrivacyBox().setSelectedId (c.item, juce::sendNotificationSync);
        EXPECT_EQ (video.privacyStatus, c.status);
    }

    DailymotionUploadDetails daily;
    DailymotionUploadDetailsForm dailymotion (dailymotionInfos, daily, token);
    EXPECT_EQ (dailymotion.getPrivacyBox().getText(), "Private");
    // part answers null for a component the form does not have, which is how a test shows that a
    // site leaves one out.
    EXPECT_EQ (dailymotion.part ("userImage"), nullptr);
}

TEST_F (DetailsForms, TagsAreCutToTheSitesLimitInTheEditorAndTheDetails)
{
    MixcloudUploadDetails details;
    // With these two fixed tags in place, six typed tags are cut to the first three.
    details.fixedTags = { "Zentrova", "Calderwave" };
    MixcloudUploadDetailsForm form (mixcloudInfos, details, token);

    type (form.getTagsEditor(), "a,b,c,d,e,f");
    // The cut text is written back into the editor, so the user sees exactly the tags that are
    // stored.
    EXPECT_EQ (form.getTagsEditor().getText(), "a,b,c");
    EXPECT_EQ (details.userTags.joinIntoString ("|"), "a|b|c");

    SoundcloudUploadDetails unlimited;
    SoundcloudUploadDetailsForm soundcloud (soundcloudInfos, unlimited, token);
    // Seven pieces all stay, as this site sets no limit. The text is split at the commas alone, so
    // " b " keeps its blanks.
    type (soundcloud.getTagsEditor(), "a, b ,c,d,e,f,g");
    EXPECT_EQ (unlimited.tags.joinIntoString ("|"), "a| b |c|d|e|f|g") << "pieces are kept as typed";
    // Emptying the editor has to give an empty list, not a list with one empty tag.
    type (soundcloud.getTagsEditor(), {});
    EXPECT_TRUE (unlimited.tags.isEmpty());
}

TEST_F (DetailsForms, OkNeedsATitleWhereTheSiteDoes)
{
    SoundcloudUploadDetails details;
    details.title = "Night";
    SoundcloudUploadDetailsForm form (soundcloudInfos, details, token);

    auto code = runWith (form, [&]
    {
        // This pumps the loop from inside the modal loop, so the form has already marked the empty
        // title with a red outline when the colour is read.
        type (form.getTitleEditor(), {});
        EXPECT_EQ (form.getTitleEditor().findColour (juce::TextEditor::outlineColourId), juce::Colour (0xffff0000));
        form.getOkButton().triggerClick();

        // The click above is only posted, so its effect cannot be checked here. This callback is
        // queued behind it and runs once the click has been handled; had the form closed,
        // isShowing would be false.
        juce::MessageManager::callAsync ([&]
        {
            EXPECT_TRUE (form.isShowing()) << "Ok without a title does nothing";
            type (form.getTitleEditor(), "Back");
            EXPECT_NE (form.getTitleEditor().findColour (juce::TextEditor::outlineColourId), juce::Colour (0xffff0000));
            form.getOkButton().triggerClick();
        });
    });
    EXPECT_EQ (code, UploadDetailsForm::ok);
    EXPECT_EQ (details.title, "Back");

    YoutubeUploadDetails video;
    YoutubeUploadDetailsForm youtube (youtubeInfos, video, token);
    // The details are new and their title is empty, yet Ok closes the form at once.
    EXPECT_EQ (runWith (youtube, [&] { youtube.getOkButton().triggerClick(); }), UploadDetailsForm::ok) << "YouTube takes no title";
}

TEST_F (DetailsForms, EachWayOutHasItsCode)
{
    struct Case { const char* way; int code; };
    // The first two names are buttons that part can find. Escape is no component of the form, so
    // it is sent as a key press to the dialog window around it.
    const Case cases[] = { { "Cancel", UploadDetailsForm::cancelled }, { "Logout", UploadDetailsForm::logout }, { "Escape", UploadDetailsForm::closed } };

    for (auto& c : cases)
    {
        DailymotionUploadDetails details;
        DailymotionUploadDetailsForm form (dailymotionInfos, details, token);
        // A juce::String makes the comparison with "Escape" one of text; two const char pointers
        // would be compared by address.
        juce::String way (c.way);
        auto code = runWith (form, [&]
        {
            if (way == "Escape")
                static_cast<juce::Component*> (form.findParentComponentOfClass<juce::DialogWindow>())
                    ->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            else
                dynamic_cast<juce::Button*> (form.part (way))->triggerClick();
        });
        EXPECT_EQ (code, c.code) << c.way;
    }
}

TEST_F (DetailsForms, ArtworkIsCroppedSquareAndCanBeRemoved)
{
    auto folder = test_support::createUniqueTempFolder ("remote-media-forms");
    auto wide = folder.getChildFile ("wide.png");
    {
        // The inner scope closes the stream before the form reads the file. FileOutputStream
        // buffers its data, and the last bytes may reach the disk only when it is destroyed.
        juce::Image picture (juce::Image::RGB, 300, 200, true);
        juce::Graphics (picture).fillAll (juce::Colours::red);
        juce::FileOutputStream out (wide);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    SoundcloudUploadDetails details;
    details.useDefaultArtwork = true;
    SoundcloudUploadDetailsForm form (soundcloudInfos, details, token);
    EXPECT_FALSE (form.getAddButton().isVisible());
    EXPECT_EQ (form.getTrackImage().getImage().getBounds(), juce::Rectangle<int> (60, 60)) << "the small default";

    // The click is posted, hence the pump before the checks.
    form.getRemoveButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (details.useDefaultArtwork) << "no artwork is sent now";
    EXPECT_TRUE (form.getAddButton().isVisible());
    EXPECT_FALSE (form.getRemoveButton().isVisible());

    form.takeArtworkFrom (wide);
    // The 300 x 200 picture is cut to its shorter side, giving 200 x 200.
    EXPECT_EQ (details.artwork.getBounds(), juce::Rectangle<int> (200, 200));
    EXPECT_FALSE (form.getAddButton().isVisible());

    // A file that cannot be read clears the earlier artwork instead of keeping it, and the Add
    // button comes back.
    form.takeArtworkFrom (folder.getChildFile ("missing.png"));
    EXPECT_FALSE (details.artwork.isValid());
    EXPECT_TRUE (form.getAddButton().isVisible());
    folder.deleteRecursively();
}

TEST_F (DetailsForms, FacebookShowsThePostItWillMake)
{
    auto folder = test_support::createUniqueTempFolder ("remote-media-forms");
    FakeProgram program (folder);
    FacebookUploadDetails details;
    details.tracklist.add ({ "A", "B", 0, {} });
    details.tracklist.add ({ "C", "D", 1000, {} });
    FacebookUploadDetailsForm form (facebookInfos, details, token);

    EXPECT_EQ (form.getBounds().withZeroOrigin(), juce::Rectangle<int> (500, 600));
    EXPECT_EQ (form.part ("tags"), nullptr);
    // No user name stands in front here, so the text begins with the blank that would follow one.
    EXPECT_EQ (form.getUserName().getText(), " mixed a playlist on Test Program");
    EXPECT_EQ (form.getTitleEditor().getBounds(), juce::Rectangle<int> (140, 440, 320, 35));
    EXPECT_EQ (form.getOkButton().getBounds(), juce::Rectangle<int> (240, 530, 100, 30));

    // The track count has no accessor on the form, so the test looks for its text among the labels
    // that are direct children.
    bool shown = false;
    for (auto* child : form.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            shown = shown || label->getText() == "(2 tracks)";
    EXPECT_TRUE (shown);
    folder.deleteRecursively();
}

} // namespace
