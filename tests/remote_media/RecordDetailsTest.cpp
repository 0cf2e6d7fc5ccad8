/*
 * Opens the dialog of a recording on a library made for each test and checks what it shows and
 * what it stores. The fixture creates the library in a temporary folder and adds one row; show()
 * puts a dialog for an id into a window, and stored() reads the row back from the database. Edits
 * are checked after the window has been closed, so they must have reached the library by then. The
 * window therefore has to go before the library does.
 */
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinManager.h"
#include "remote_media/recording/RecordDetails.h"
#include "samples/Collection.h"
#include "samples/Database.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SessionRecording.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace marlowfen_engine;

namespace
{

/** A library of its own with one recording, and the dialog shown in a window on the display. */
class RecordDetailsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        samples::LibraryEnvironment environment;
        environment.userContentDirectory = folder;
        // Must come before the collection is opened, which then finds its folder in this
        // environment and not in the user's own library.
        samples::setEnvironment (environment);
        ASSERT_EQ (samples::Collection::getInstance()->open(), samples::Collection::OpenResult::ready);
        take = folder.getChildFile ("Take 1.wav");
        // The content is no real audio. The dialog's facts come from the row below: it shows the
        // row's 1536 bytes, not the five of this file.
        take.replaceWithText ("sound");
        id = database().insertOrFail ("sessionRecordings", { { "name", "Take" }, { "filePath", take.getFullPathName() },
                                                             { "description", "Old words" }, { "bpm", 120.0 },
                                                             { "duration", 200000.0 }, { "size", 1536 } });
    }

    void TearDown() override
    {
        // Closing the window can still write an edit to the database, so it comes before the
        // singletons are deleted. The folder goes last, when the collection no longer has its
        // files open.
        window.reset();
        maquillage::LayoutManager::deleteInstance();
        maquillage::SkinManager::deleteInstance();
        maquillage::GuiActionManager::deleteInstance();
        samples::Collection::deleteInstance();
        samples::setEnvironment ({});
        folder.deleteRecursively();
    }

    samples::Database& database() { return *samples::Collection::getInstance()->getDatabase(); }

    // Reads the row anew, so that a test sees what was stored and not what a dialog still holds.
    samples::SessionRecording stored() { return samples::SessionRecording (database().getSessionRecording (id)); }

    /** The dialog in a window of its own, as the library shows it; the window owns it. */
    RecordDetails& show (const juce::String& recordingId)
    {
        // Replacing the window destroys the earlier one with its dialog. This happens before the
        // new dialog is made, so the new one reads what the old one has stored.
        window = std::make_unique<juce::DialogWindow> ("Record", juce::Colour (0xff1f1f1f), true, true);
        window->setContentOwned (new RecordDetails (recordingId), true);
        window->setVisible (true);
        // The reference is good until the window is reset or show() is called again.
        return *dynamic_cast<RecordDetails*> (window->getContentComponent());
    }

    juce::File folder { test_support::createUniqueTempFolder ("remote-media-record") };
    juce::File take;
    juce::int64 id = 0;
    std::unique_ptr<juce::DialogWindow> window;
};

TEST_F (RecordDetailsDialog, ShowsTheRecording)
{
    auto& dialog = show (juce::String (id));

    EXPECT_EQ (dialog.getTitleLabel().getText(), "Take");
    EXPECT_EQ (dialog.getTempoLabel().getText(), "120");
    // 200000 ms are 200 s, that is 3 x 60 + 20. The size below is 1536 / 1024 = 1.5.
    EXPECT_EQ (dialog.getLengthLabel().getText(), "3 mins 20 secs");
    EXPECT_EQ (dialog.getSizeLabel().getText(), "1.5 KB");
    EXPECT_EQ (dialog.getDescriptionEditor().getText(), "Old words");
    EXPECT_EQ (dialog.getTempoLabel().findColour (juce::Label::textColourId), juce::Colour (0xff7c7e80));
    // The program's look draws labels in black, unreadable on the window's dark ground.
    juce::LookAndFeel_V4 blackLabels;
    blackLabels.setColour (juce::Label::textColourId, juce::Colours::black);
    dialog.setLookAndFeel (&blackLabels);
    // The title has a colour of its own, which wins over that of the look-and-feel.
    EXPECT_EQ (dialog.getTitleLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    // The look is a local of this test, while the dialog lives on until TearDown(), so it must be
    // taken off here.
    dialog.setLookAndFeel (nullptr);

    EXPECT_EQ (dialog.getBounds().withZeroOrigin(), juce::Rectangle<int> (640, 480));
    // Three buttons share the width with four gaps of 20: (640 - 80) / 3 is 186.67, rounded to
    // 187. Each one starts 207 after the one before, at 20, 227 and 434.
    EXPECT_EQ (dialog.getButton ("Open file").getBounds(), juce::Rectangle<int> (20, 410, 187, 50));
    EXPECT_EQ (dialog.getButton ("Dailymotion").getBounds(), juce::Rectangle<int> (227, 410, 187, 50));
    EXPECT_EQ (dialog.getButton ("Youtube").getBounds(), juce::Rectangle<int> (434, 410, 187, 50));
    EXPECT_FALSE (dialog.getButton ("SoundCloud").isShowing()) << "the audio product's site";
    EXPECT_EQ (dialog.getPreviewSlider().getBounds(), juce::Rectangle<int> (135, 360, 420, 30));
    EXPECT_EQ (dialog.getDescriptionEditor().getBounds(), juce::Rectangle<int> (20, 140, 600, 200));

    auto facts = dialog.getRecordingFacts();
    EXPECT_EQ (facts.filePath, take.getFullPathName());
    EXPECT_EQ (facts.durationMs, 200000.0);

    // The player stands at the take's start until it plays.
    auto* position = dynamic_cast<maquillage::StylableGenericComponent*> (&dialog.getPosition());
    // The text can be read only through the derived type, so a failed cast has to end the test
    // before the pointer is used.
    ASSERT_NE (position, nullptr);
    EXPECT_EQ (position->getText(), "0:00");
}

TEST_F (RecordDetailsDialog, ATakeWithoutATempoShowsNoneAndItsLengthStartsTheLine)
{
    ASSERT_TRUE (database().update ("sessionRecordings", { { "bpm", 0.0 } }, { { "id", id } }));
    auto& dialog = show (juce::String (id));

    // A tempo of 0 stands for none and is shown as an empty text, not as "0".
    EXPECT_EQ (dialog.getTempoLabel().getText(), "");
    EXPECT_EQ (dialog.getLengthLabel().getText(), "3 mins 20 secs");
    // The length moves up to the left edge it shares with the date, so that no gap is left where
    // the tempo would be.
    EXPECT_EQ (dialog.getLengthLabel().getX(), dialog.getDateLabel().getX());
}

TEST_F (RecordDetailsDialog, EditsOfTheTitleAndTheDescriptionAreKept)
{
    auto& dialog = show (juce::String (id));

    // The title is kept as soon as the edit ends.
    dialog.getTitleLabel().showEditor();
    // The label has an editor only while it is being edited, and the next line uses the pointer.
    ASSERT_NE (dialog.getTitleLabel().getCurrentTextEditor(), nullptr);
    dialog.getTitleLabel().getCurrentTextEditor()->setText ("Night Set", false);
    // False keeps the typed text; true would throw it away.
    dialog.getTitleLabel().hideEditor (false);
    EXPECT_EQ (dialog.getTitleLabel().getText(), "Night Set");

    // The description is typed and the window closed while the editor still has the focus.
    auto& editor = dialog.getDescriptionEditor();
    editor.grabKeyboardFocus();
    // True sends the change message, as typing would. It is delivered later, which is why the loop
    // runs for a moment before the window is closed.
    editor.setText ("Played live\nsecond line", true);
    test_support::runMessageLoopFor (20);
    window.reset();

    EXPECT_EQ (stored().getName(), "Night Set");
    EXPECT_EQ (stored().getDescriptionText(), "Played live\nsecond line");

    // Shown again, the dialog shows what was kept.
    auto& again = show (juce::String (id));
    EXPECT_EQ (again.getTitleLabel().getText(), "Night Set");
    EXPECT_EQ (again.getDescriptionEditor().getText(), "Played live\nsecond line");
}

TEST_F (RecordDetailsDialog, AnUnknownRecordingGivesAnEmptyDialogThatDoesNothing)
{
    // An id without a row, an empty one, one with letters after its digits and a negative one.
    // "12abc" must not be read as 12.
    for (auto* unknown : { "999", "", "12abc", "-1" })
    {
        auto& dialog = show (unknown);
        EXPECT_FALSE (dialog.hasRecording()) << unknown;
        EXPECT_EQ (dialog.getTitleLabel().getText(), "") << unknown;
        EXPECT_TRUE (dialog.getButton ("Youtube").isShowing()) << unknown;
        dialog.getButton ("Youtube").triggerClick();
        test_support::runMessageLoopFor (20);
        // The button can be clicked, but without a recording it opens no dialog.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << unknown;
        window.reset();
    }
}

TEST_F (RecordDetailsDialog, ANewArtworkIsStoredAndShown)
{
    auto picture = folder.getChildFile ("cover.png");
    {
        // Wider than high, so the picture is not already a square.
        juce::Image image (juce::Image::RGB, 400, 300, true);
        juce::Graphics (image).fillAll (juce::Colours::green);
        // The stream writes out the rest of its data and closes when this block ends, before the
        // dialog reads the file.
        juce::FileOutputStream out (picture);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    auto& dialog = show (juce::String (id));
    dialog.setArtworkFrom (picture);

    EXPECT_TRUE (dialog.getArtwork().getImage().isValid());
    // Copied while the dialog still exists, as the window takes the dialog with it when it is
    // reset below.
    auto artworkPath = dialog.getRecordingFacts().artworkPath;
    EXPECT_TRUE (juce::File (artworkPath).existsAsFile()) << "the upload sends the full-size artwork";

    window.reset();
    // The library must name the same full-size file that the dialog offered for the upload.
    EXPECT_EQ (stored().getArtworkFile (false), artworkPath) << "kept in the library";
}

} // namespace
