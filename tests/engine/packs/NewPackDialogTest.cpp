/*
 * Drives the new-pack form without a user: a panel is built from a Setup, its fields are set in
 * code, and the rows it writes are read back from the database. Ok hands the new pack's id to the
 * setup's loadPack, which the fixture points at loadedPacks, so waiting for that list to fill
 * tells a test that the pack has been written. Names are checked against the packs already in the
 * library, so those rows must exist before a panel is built. Button clicks act through the message
 * loop, which has to run before their effects are checked.
 */
#include "tests/engine/packs/PackTestSupport.h"

#include "engine/packs/NewPackDetails.h"
#include "samples/Collection.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePackColumn.h"

#include <gtest/gtest.h>

#include <thread>

namespace pack_tests
{

using marlowfen_engine::NewPackDetails;

class NewPackDialog : public PackCollectionFixture
{
protected:
    // Leaves the grid, tempo and key of the setup untouched, which the form takes as no pack being
    // loaded. The loadPack callback captures the fixture and only records the id, so no pack is
    // really loaded by it.
    NewPackDetails::Setup noPackLoaded (bool drumGrids = false)
    {
        library();
        NewPackDetails::Setup setup;
        setup.drumGrids = drumGrids;
        setup.author = "someone";
        setup.loadPack = [this] (juce::int64 id) { loadedPacks.add (id); };
        return setup;
    }

    samples::Database::ItemArray rowsOf (const juce::String& table, const juce::String& column, juce::int64 id)
    {
        return database().getItems (table, { { column, id } });
    }
};

// With no pack loaded, the form offers an 8 x 8 grid at 120 BPM, quantize 4, drum quantize 1/8 and no key.
TEST_F (NewPackDialog, OffersTheDefaultsOfNoPack)
{
    // Takes the form's default name, so that the panel has to offer the next free one, "New pack
    // (1)".
    library().addPack ("New pack", 8, 8);
    NewPackDetails panel (false, noPackLoaded (true));
    test_support::runPostedMessages();

    EXPECT_EQ (panel.getNameLabel().getText(), "New pack (1)");
    EXPECT_EQ (panel.getColumnsBox().getText(), "8");
    EXPECT_EQ (panel.getRowsBox().getText(), "8");
    EXPECT_EQ (panel.getBpmLabel().getText(), "120");
    EXPECT_EQ (panel.getQuantizeBox().getText(), "4");
    EXPECT_EQ (panel.getDrumQuantizeBox().getText(), "1/8");
    EXPECT_EQ (panel.getKeyBox().getText(), "-");
    EXPECT_EQ (panel.getPreview().getColumns(), 8);
    EXPECT_EQ (panel.getWidth(), 700);

    // The sister product's grids are larger; the extended form is wider.
    auto audio = noPackLoaded();
    audio.videoProduct = false;
    NewPackDetails wide (true, audio);
    EXPECT_EQ (wide.getColumnsBox().getNumItems(), 10);
    EXPECT_EQ (panel.getColumnsBox().getNumItems(), 8);
    EXPECT_EQ (wide.getWidth(), 1000);
    EXPECT_EQ (wide.getEditor (NewPackDetails::author).getText(), "someone");
}

TEST_F (NewPackDialog, EditsAreCleanedAsTheyAreTyped)
{
    library().addPack ("Drums", 8, 8);
    NewPackDetails panel (false, noPackLoaded());
    juce::Component window;   // labels open their editors only while on screen
    window.addToDesktop (0);
    window.setBounds (0, 0, panel.getWidth(), panel.getHeight());
    window.addAndMakeVisible (panel);

    panel.getBpmLabel().showEditor();
    auto* editor = panel.getBpmLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The comma must become a decimal point and the letter must go: "12,5a" ends as "12.5".
    editor->insertTextAtCaret ("12,5a");
    // A text editor reports its changes through a posted message, so cleaning that listens for
    // them has run only after this.
    test_support::runPostedMessages();
    // The editor may have closed meanwhile (the test's window has no keyboard focus): its text then
    // went to the label.
    auto& bpm = panel.getBpmLabel();
    EXPECT_EQ (bpm.getCurrentTextEditor() != nullptr ? bpm.getCurrentTextEditor()->getText() : bpm.getText(), "12.5");

    // A taken name gets a numbered suffix at once.
    panel.getNameLabel().setText ("Drums", juce::sendNotificationSync);
    EXPECT_EQ (panel.getNameLabel().getText(), "Drums (1)");

    panel.getColumnsBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (panel.getPreview().getColumns(), 3);
    // The panel was declared before the window and outlives it, so it is taken out before the
    // window is destroyed.
    window.removeChildComponent (&panel);
}

// Ok writes the pack with its default session, one column row per column with the default effect
// and the grids, then loads it. The simple form makes a user pack of version 1 with a generated id,
// and names no author (exported packs would carry it).
TEST_F (NewPackDialog, OkWritesThePackAndLoadsIt)
{
    // Both passes write into the same library, so the second finds the first one's name taken.
    // That is why the name is read from the label below rather than written out here.
    for (bool drumGrids : { false, true })
    {
        SCOPED_TRACE (drumGrids ? "with drum grids" : "without");
        loadedPacks.clear();
        NewPackDetails panel (false, noPackLoaded (drumGrids));
        test_support::runPostedMessages();
        panel.getColumnsBox().setSelectedId (6, juce::sendNotificationSync);
        panel.getRowsBox().setSelectedId (4, juce::sendNotificationSync);
        panel.getKeyBox().setText ("C", juce::sendNotificationSync);
        panel.getQuantizeBox().setText ("1/2", juce::sendNotificationSync);
        panel.getBpmLabel().setText ("98.5", juce::sendNotificationSync);
        const auto name = panel.getNameLabel().getText();

        panel.getOkButton().triggerClick();
        // triggerClick only posts the click, so nothing is written yet when it returns.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ! loadedPacks.isEmpty(); }));

        const auto pack = database().findId (samples::SamplePack::tableName, { { "name", name } });
        ASSERT_GE (pack, 0);
        EXPECT_EQ (loadedPacks, juce::Array<juce::int64> ({ pack }));
        const samples::SamplePack row (database().getSamplePack (pack));
        EXPECT_TRUE (row.isUser());
        EXPECT_EQ (row.getVersion(), 1.0);
        EXPECT_EQ (row.getBpm(), 98.5);
        // Key ids count semitones from C = 1, so D is 3 in the test of the loaded pack. The
        // quantize text "1/2" is stored as 0.5, and the drum quantize, not touched here, keeps its
        // 1/8 as 0.125.
        EXPECT_EQ (row.getKeyId(), 1);
        EXPECT_EQ (row.getQuantize(), 0.5);
        EXPECT_EQ (row.getDrumQuantize(), 0.125);
        EXPECT_EQ (row.getAuthorId(), 0);   // the row of no author
        // The id holds the pack's name with its space escaped as %20. Only the start is compared,
        // because the rest differs from pack to pack.
        EXPECT_TRUE (row.getProductId().startsWith ("com.zentrova.user.New%20pack")) << row.getProductId();

        const auto sessions = rowsOf (samples::SampleSession::tableName, "samplePackId", pack);
        ASSERT_EQ (sessions.size(), 1);
        EXPECT_TRUE ((bool) sessions[0]->getValue ("isDefault"));
        EXPECT_EQ ((int) sessions[0]->getValue ("columnCount"), 6);
        EXPECT_EQ ((int) sessions[0]->getValue ("rowCount"), 4);
        const auto session = sessions[0]->getId();
        const auto columns = database().getSamplePackColumnsOfSession (session);
        ASSERT_EQ (columns.size(), 6);
        const auto delay = samples::Collection::getInstance()->getEffectId ("Infinite Delay");

        for (int i = 0; i < columns.size(); ++i)
        {
            EXPECT_EQ ((int) columns[i]->getValue ("columnNo"), i);
            EXPECT_EQ ((juce::int64) columns[i]->getValue ("effectId"), delay);
        }

        EXPECT_EQ (rowsOf (samples::SampleGrid::tableName, "sampleSessionId", session).size(), drumGrids ? 2 : 1);
    }
}

// A new pack starts from the loaded pack's grid, tempo, key and quantize.
TEST_F (NewPackDialog, StartsFromTheLoadedPack)
{
    auto& s = makePackSession();
    NewPackDetails::Setup empty;
    NewPackDetails::describeLoadedPack (s, empty);
    // With nothing loaded the columns stay 0, while both quantize values already hold the defaults
    // that the form shows.
    EXPECT_EQ (empty.columns, 0);
    EXPECT_EQ (empty.quantize, 4.0);
    EXPECT_EQ (empty.drumQuantize, 0.125);

    // The grid, tempo, key and quantize used here all differ from the form's defaults, so a match
    // below cannot come from a default.
    const auto made = library().addPack ("Loaded", 6, 4, 98.0);
    // Key and quantize are set on the row before the pack is loaded, so that the session finds
    // them there.
    database().update (samples::SamplePack::tableName, { { "keyId", 3 }, { "quantize", 2.0 } }, { { "id", made.pack } });
    s.loadSamplePackById (made.pack);
    ASSERT_TRUE (waitForPads());
    NewPackDetails::Setup setup;
    NewPackDetails::describeLoadedPack (s, setup);
    EXPECT_EQ (setup.columns, 6);
    EXPECT_EQ (setup.rows, 4);
    EXPECT_EQ (setup.bpm, 98.0);
    EXPECT_EQ (setup.keyId, 3);
    EXPECT_EQ (setup.quantize, 2.0);

    NewPackDetails panel (false, setup);
    test_support::runPostedMessages();
    EXPECT_EQ (panel.getColumnsBox().getText(), "6");
    EXPECT_EQ (panel.getRowsBox().getText(), "4");
    EXPECT_EQ (panel.getBpmLabel().getText(), "98");
    EXPECT_EQ (panel.getKeyBox().getText(), "D");
    EXPECT_EQ (panel.getQuantizeBox().getText(), "2");
}

// The extended form writes what was typed there; Cancel writes nothing.
TEST_F (NewPackDialog, TheExtendedFormWritesItsFieldsAndCancelWritesNothing)
{
    const auto countPacks = [this] { return database().getItems (samples::SamplePack::tableName, {}).size(); };
    const auto before = countPacks();
    {
        NewPackDetails panel (true, noPackLoaded());
        panel.getCancelButton().triggerClick();
        // Without this the count would be taken before Cancel had acted, and would match whatever
        // Cancel did.
        test_support::runPostedMessages();
        EXPECT_EQ (countPacks(), before);
    }

    NewPackDetails panel (true, noPackLoaded());
    panel.getEditor (NewPackDetails::author).setText ("Ann Author");
    panel.getEditor (NewPackDetails::copyright).setText ("(c) Ann");
    panel.getEditor (NewPackDetails::version).setText ("3");
    panel.getEditor (NewPackDetails::productId).setText ("com.example.pack");
    // No listener is told, so createPack has to read the toggle's state itself.
    panel.getUserToggle().setToggleState (false, juce::dontSendNotification);
    // Called directly rather than through Ok, it returns the new pack's id at once, and no wait
    // for loadPack is needed.
    const auto pack = panel.createPack();
    ASSERT_GE (pack, 0);
    const samples::SamplePack row (database().getSamplePack (pack));
    EXPECT_EQ (samples::Collection::getInstance()->getAuthorName ((int) row.getAuthorId()), "Ann Author");
    EXPECT_EQ (row.getCopyright(), "(c) Ann");
    EXPECT_EQ (row.getVersion(), 3.0);
    EXPECT_EQ (row.getProductId(), "com.example.pack");
    EXPECT_FALSE (row.isUser());
}

// The collection's command opens the dialog on the message thread, also when sent from another
// thread; the dialog's Ok writes and loads the pack and closes the window.
TEST_F (NewPackDialog, TheCommandOpensTheDialog)
{
    auto& c = makeCollection();
    // The test's own thread runs the message loop and is blocked in join until the command
    // returns. So the command may only post the opening of the dialog; if it waited for the
    // message thread, both would wait for ever.
    std::thread sender ([&c] { c.showNewPackDialog(); });
    sender.join();

    // The panel belongs to the dialog window, so this pointer must not be used once Ok has closed
    // it.
    NewPackDetails* panel = nullptr;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&panel] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (dialog->getName() == "New Pack")
                    panel = dynamic_cast<NewPackDetails*> (dialog->getContentComponent());
        return panel != nullptr;
    }));

    panel->getOkButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ! loadedPacks.isEmpty(); }));
    // The window may go a little after the pack is loaded, so its closing is awaited separately;
    // no dialog window of any name may remain.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
                return false;
        return true;
    }));
}

} // namespace pack_tests
