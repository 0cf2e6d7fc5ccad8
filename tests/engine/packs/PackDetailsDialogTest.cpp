/*
 * Plays a user at the panel that shows and edits one pack, then compares its controls with rows
 * read back from a real library database. A test first adds its pack to the library, then calls
 * open(), which builds the panel with callbacks that record questions and hand over a prepared
 * picture. Edits go through the panel's own labels, boxes, menu handlers and session rows, mostly
 * with synchronous notifications, so the row can be read straight after. Where saving or news of a
 * change may come later, a test runs posted messages or destroys the panel before it looks.
 */
#include "tests/engine/packs/PackTestSupport.h"

#include "engine/packs/PackDetails.h"
#include "engine/packs/PackDetailsSessionRow.h"
#include "samples/Collection.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

#include <thread>

namespace pack_tests
{

using marlowfen_engine::PackDetails;
using marlowfen_engine::PackDetailsSessionRow;

class PackDetailsDialog : public PackCollectionFixture
{
protected:
    // The callbacks capture the fixture, so the panel must not outlive it; tests keep it in a
    // local pointer. Messages posted while it is built are delivered before it is returned.
    std::unique_ptr<PackDetails> open (juce::int64 packId, bool extended = false)
    {
        PackDetails::Setup setup;
        setup.drumGrids = true;
        // Nothing is answered here. The question stays open until the test calls the stored answer
        // with a button's result, which lets it check the state in between.
        setup.ask = [this] (const marlowfen_engine::PackQuestion& q, marlowfen_engine::PackQuestion::Answer a) {
            questions.add (q.title);
            answers.push_back (std::move (a));
        };
        // Answers at once, with chosenPicture as it is at the click and not as it was at open(),
        // so a test may set it after the panel exists.
        setup.choosePicture = [this] (std::function<void (const juce::File&)> chosen) { chosen (chosenPicture); };
        auto panel = std::make_unique<PackDetails> (juce::String (packId), extended, std::move (setup));
        test_support::runPostedMessages();
        return panel;
    }

    /** The pack's row as the library has it now. */
    samples::Database::ItemPtr packRow (juce::int64 id) { return database().getSamplePack (id); }

    // Null when the row has no component yet or one of another type. The list box owns the
    // component, and makes one only for rows in view, so the panel needs a size first.
    PackDetailsSessionRow* rowComponent (PackDetails& panel, int row)
    {
        panel.getSessionList().updateContent();
        return dynamic_cast<PackDetailsSessionRow*> (panel.getSessionList().getComponentForRowNumber (row));
    }

    // Looks in submenus too and takes the first item with exactly this text. A missing item fails
    // the test by itself, as the false returned would otherwise satisfy an EXPECT_FALSE.
    static bool isEnabled (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text)
                return it.getItem().isEnabled;

        ADD_FAILURE() << "no item " << text;
        return false;
    }

    // Titles in the order asked; questions[i] belongs to answers[i].
    juce::StringArray questions;
    std::vector<marlowfen_engine::PackQuestion::Answer> answers;
    juce::File chosenPicture;
};

TEST_F (PackDetailsDialog, ShowsThePackAndStoresEachEdit)
{
    const auto made = library().addPack ("Drums", 8, 8, 124.0);
    // Takes the name "Bass", so that the rename below runs into a duplicate.
    library().addPack ("Bass", 8, 8);
    // Values whose texts differ from the stored numbers: quantize 0 shows as "-", 0.5 as "1/2" and
    // key 3 as "D".
    database().update (samples::SamplePack::tableName, { { "quantize", 0.0 }, { "drumQuantize", 0.5 }, { "keyId", 3 } },
                       { { "id", made.pack } });
    auto panel = open (made.pack);

    EXPECT_EQ (panel->getNameLabel().getText(), "Drums");
    EXPECT_EQ (panel->getBpmLabel().getText(), "124");
    EXPECT_EQ (panel->getQuantizeBox().getText(), "-");
    EXPECT_EQ (panel->getDrumQuantizeBox().getText(), "1/2");
    EXPECT_EQ (panel->getKeyBox().getText(), "D");
    // Showing the pack wrote nothing back.
    EXPECT_EQ ((int) packRow (made.pack)->getValue ("keyId"), 3);

    // The name is taken, so a number is added, and the label must show the stored name and not the
    // typed one.
    panel->getNameLabel().setText ("Bass", juce::sendNotificationSync);
    EXPECT_EQ (packRow (made.pack)->getValue ("name").toString(), "Bass (1)");
    EXPECT_EQ (panel->getNameLabel().getText(), "Bass (1)");

    panel->getBpmLabel().setText ("97.5", juce::sendNotificationSync);
    EXPECT_EQ ((double) packRow (made.pack)->getValue ("bpm"), 97.5);

    struct KeyCase { const char* text; int id; };
    // Covers a major key, a minor key and "-", which stores 0 for no key.
    for (const auto& key : { KeyCase { "C", 1 }, KeyCase { "Bm", 24 }, KeyCase { "-", 0 } })
    {
        panel->getKeyBox().setText (key.text, juce::sendNotificationSync);
        EXPECT_EQ ((int) packRow (made.pack)->getValue ("keyId"), key.id) << key.text;
    }

    panel->getQuantizeBox().setText ("16", juce::sendNotificationSync);
    EXPECT_EQ ((double) packRow (made.pack)->getValue ("quantize"), 16.0);

    panel->getShortDescription().setText ("Hits & loops");
    // Called by hand, because the test never puts the panel on the desktop, where it could gain
    // and lose the keyboard focus.
    panel->getShortDescription().focusLost (juce::Component::focusChangedDirectly);
    test_support::runPostedMessages();
    panel.reset();   // a pending save is written when the panel goes
    EXPECT_EQ (packRow (made.pack)->getValue ("shortDescription").toString(), "Hits & loops");
}

// A text naming no pack leaves an empty panel in which nothing can be written.
TEST_F (PackDetailsDialog, AnIdOfNoPackLeavesThePanelEmpty)
{
    library();

    // In turn a number with no row, an empty text, a text that is no number, and a negative
    // number.
    for (auto text : { "99999", "", "junk", "-1" })
    {
        // The setup is empty too, so none of its callbacks is set by the test.
        PackDetails panel (text, true, {});
        EXPECT_EQ (panel.getPack(), nullptr);
        EXPECT_EQ (panel.getSessionList().getModel()->getNumRows(), 0);
        EXPECT_EQ (panel.createSession (4, 4), -1);
        panel.getNameLabel().setText ("x", juce::sendNotificationSync);
        EXPECT_EQ (panel.getWidth(), 960);
    }
}

// "+" adds a session of the size chosen, which is offered no more; other threads' sessions show too.
TEST_F (PackDetailsDialog, AddingSessionsFromTheMenu)
{
    const auto made = library().addPack ("Grid", 8, 8);
    auto panel = open (made.pack);
    EXPECT_EQ (panel->getSessionList().getModel()->getNumRows(), 1);
    // The pack already has an 8 x 8 session, so that size is greyed out, though still listed.
    EXPECT_FALSE (isEnabled (panel->buildAddMenu(), "8 x 8"));
    EXPECT_TRUE (isEnabled (panel->buildAddMenu(), "6 x 4 (phone app)"));

    // The item id holds the columns in the upper 16 bits and the rows in the lower: 0x60004 is 6
    // << 16 | 4, so 6 columns by 4 rows.
    panel->addSessionFromMenu (0x60004);
    EXPECT_FALSE (isEnabled (panel->buildAddMenu(), "6 x 4 (phone app)"));
    const auto sessions = database().getSampleSessionsOfPack (made.pack);
    ASSERT_EQ (sessions.size(), 2);
    EXPECT_EQ ((int) sessions[1]->getValue ("columnCount"), 6);
    EXPECT_EQ ((int) sessions[1]->getValue ("rowCount"), 4);
    EXPECT_FALSE ((bool) sessions[1]->getValue ("isDefault"));
    // A new session comes with its parts: a row for each of its 6 columns, and two grids.
    EXPECT_EQ (database().getSamplePackColumnsOfSession (sessions[1]->getId()).size(), 6);
    EXPECT_EQ (database().getSampleGridsOfSession (sessions[1]->getId()).size(), 2);

    panel->addSessionFromMenu (0);   // dismissed
    std::thread importer ([this, pack = made.pack] {
        database().insertOrFail (samples::SampleSession::tableName,
                                 { { "samplePackId", pack }, { "columnCount", 2 }, { "rowCount", 2 } });
    });
    importer.join();
    // Three are the 8 x 8, the 6 x 4 and the importer's 2 x 2; the dismissed menu added none.
    // Joining the thread only proves that the row is stored, so messages run until the list has
    // heard of it.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&panel] { return panel->getSessionList().getModel()->getNumRows() == 3; }));
}

// A click makes a session the default; the right button's menu resizes, duplicates and deletes.
TEST_F (PackDetailsDialog, SessionRowsEditTheirSession)
{
    const auto made = library().addPack ("Rows", 8, 8);
    const auto track = library().addClipTrack ("one");
    // The first session gets a pad and a column, so that the duplicate below has contents to carry
    // over.
    library().addPad (made.grid, track, 0, 0);
    library().addColumn (made.session, 0, 0.5, false, 1);
    const auto second = database().insertOrFail (samples::SampleSession::tableName,
                                                 { { "samplePackId", made.pack }, { "columnCount", 4 }, { "rowCount", 4 } });
    auto panel = open (made.pack);
    // Without a size the list would have no rows in view and rowComponent would return null.
    panel->setBounds (0, 0, 640, 480);
    auto* first = rowComponent (*panel, 0);
    auto* other = rowComponent (*panel, 1);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (first->getSizeName(), "8x8");
    EXPECT_EQ (other->getSizeName(), "4x4");

    other->mouseUp (test_support::mouseEventOn (*other, { 5.0f, 5.0f }));
    // The default moves: setting it on one session clears it on the other.
    EXPECT_TRUE ((bool) database().getItem (samples::SampleSession::tableName, second)->getValue ("isDefault"));
    EXPECT_FALSE ((bool) database().getItem (samples::SampleSession::tableName, made.session)->getValue ("isDefault"));

    using Row = PackDetailsSessionRow;
    // Same packing as in the add menu, but with an offset on both halves that tells resizing from
    // duplicating. Here it asks for 8 columns by 6 rows, and the session stays the default.
    other->perform (((8 + Row::resizeOffset) << 16) | (6 + Row::resizeOffset));
    auto resized = database().getItem (samples::SampleSession::tableName, second);
    EXPECT_EQ ((int) resized->getValue ("columnCount"), 8);
    EXPECT_EQ ((int) resized->getValue ("rowCount"), 6);
    EXPECT_TRUE ((bool) resized->getValue ("isDefault"));

    // Copies the 8 x 8 session into a new one of 8 x 6. The pad at 0, 0 fits the smaller size and
    // must come along with the column.
    first->perform (((8 + Row::duplicateOffset) << 16) | (6 + Row::duplicateOffset));
    const auto sessions = database().getSampleSessionsOfPack (made.pack);
    ASSERT_EQ (sessions.size(), 3);
    const auto copy = sessions[2];
    EXPECT_FALSE ((bool) copy->getValue ("isDefault"));
    EXPECT_EQ ((int) copy->getValue ("columnCount"), 8);
    const auto grids = database().getSampleGridsOfSession (copy->getId());
    ASSERT_EQ (grids.size(), 1);
    EXPECT_EQ (database().getSamplePadsOfGrid (grids[0]->getId()).size(), 1);
    EXPECT_EQ (database().getSamplePackColumnsOfSession (copy->getId()).size(), 1);

    // Delete asks twice; Cancel on the first question changes nothing.
    first->perform (Row::deleteItem);
    ASSERT_EQ (answers.size(), 1u);
    // 0 is Cancel, so no second question follows.
    answers[0] (0);
    EXPECT_EQ (database().getSampleSessionsOfPack (made.pack).size(), 3);
    first->perform (Row::deleteItem);
    // 1 accepts, and only then is the question about the tracks asked. That makes three answers:
    // the cancelled one, this one and the follow-up.
    answers[1] (1);
    ASSERT_EQ (answers.size(), 3u);
    EXPECT_EQ (questions, juce::StringArray ({ "Delete session ?", "Delete session ?", "Remove tracks" }));
    answers[2] (0);   // keep the tracks
    test_support::runPostedMessages();
    // Refusing to remove the tracks still deletes the session, leaving two of three, while the
    // track's own row remains.
    EXPECT_EQ (database().getSampleSessionsOfPack (made.pack).size(), 2);
    EXPECT_TRUE (database().findId (samples::SampleTrack::tableName, { { "id", track } }) >= 0);
}

TEST_F (PackDetailsDialog, AChosenPictureBecomesTheArtwork)
{
    const auto made = library().addPack ("Art", 8, 8);
    auto panel = open (made.pack);
    chosenPicture = picture ("cover.png", 300, 150);
    auto& artwork = panel->getArtwork();
    artwork.mouseUp (test_support::mouseEventOn (artwork));
    // The panel is destroyed before the row is read, so a save still pending is written first.
    panel.reset();

    const auto id = packRow (made.pack)->getValue ("artworkId").toString();
    ASSERT_TRUE (id.isNotEmpty());
    // The stored id is also the base of the file name. The picture was 300 wide, so a width of 200
    // shows that the thumbnail was scaled down.
    const auto thumb = juce::ImageFileFormat::loadFrom (samples::getSampleArtworkFolder().getChildFile (id + "_thumb.png"));
    EXPECT_EQ (thumb.getWidth(), 200);
}

} // namespace pack_tests
