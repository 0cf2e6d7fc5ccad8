// The list component over a library view: rows from a template, search, sort, user filter, scripts and drags.
#include "FakeBrowserSkin.h"
#include "LibraryFixture.h"

#include "samples/DatabaseViewListBoxComponent.h"
#include "tests/support/MessageLoop.h"

#include <gmock/gmock.h>

#include <thread>

using namespace samples_test;

namespace database_list_test
{

/** A pad of the test's own that takes what the lists drag. */
struct PadTarget : juce::Component, juce::DragAndDropTarget
{
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    // Keeps the drag's description as text, so a test can compare what the list sent with a plain
    // string.
    void itemDropped (const SourceDetails& details) override { dropped.add (details.description.toString()); }
    juce::StringArray dropped;
};

/** A window holding the list on the left and a pad on the right; drags start inside it. */
struct Window : juce::Component, juce::DragAndDropContainer
{
    // The list covers x 0 to 400 and the pad 450 to 550, so a drag crosses a gap before it reaches
    // the pad. JUCE looks for the drag container among the parents of the dragged component, which
    // is why both are children of this window.
    explicit Window (juce::Component& list)
    {
        addAndMakeVisible (list);
        addAndMakeVisible (pad);
        setBounds (0, 0, 600, 400);
        list.setBounds (0, 0, 400, 400);
        pad.setBounds (450, 50, 100, 100);
    }
    PadTarget pad;
};

// Counts how often the view reports new content. Tests wait on this count, because the rows alone
// can't tell a repeated query from none.
struct ViewCounter : samples::DatabaseView::Listener
{
    int contentChanges = 0;
    void viewContentChanged() override { ++contentChanges; }
    void viewColumnsChanged() override {}
};

class DatabaseListTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        database = &openLibrary();
        view = database->createView();
    }

    void TearDown() override
    {
        // The list was built on a reference to the view, so window and list are gone before the
        // base fixture tears down what lies beneath them.
        window.reset();
        list.reset();
        LibraryFixture::TearDown();
    }

    // A failed ASSERT in this helper returns from the helper alone; the calling test goes on and
    // fails at its own checks.
    void addPacks (std::initializer_list<const char*> names)
    {
        // Dates count down from 1000, so three names get 1000, 999 and 998. Sorting by date
        // descending therefore gives back the order of the call, which differs from the order by
        // name.
        juce::int64 date = 1000;
        for (const auto* name : names)
            ASSERT_NE (database->insertOrFail ("samplePacks", { { "name", juce::String::fromUTF8 (name) }, { "dateAdded", date-- } }), -1);
    }

    /** A list over the packs as the column navigation makes one. */
    void makeList (const juce::String& cellTemplate = "<row text=\"{{samplePacks.name}}\" height=\"20\"/>")
    {
        // The fifth argument names the column the search looks in and the sixth the one to sort
        // by; the final false leaves out the wildcard row, so row 0 is a real pack.
        view->setQuery ("samplePacks", {}, {}, {}, { "samplePacks.name" }, "samplePacks.name", true, {}, {}, false);
        // When a test calls this again, the former list is destroyed while its old window still
        // stands. A JUCE component leaves its parent as it is destroyed, so that window is not
        // left with a dangling child.
        list = std::make_unique<samples::DatabaseViewListBoxComponent> (*view);
        list->setCellTemplate (cellTemplate);
        list->setSearchBarVisible (true);
        list->setSortColumns ({ "Name:samplePacks.name", "Date:samplePacks.dateAdded" });
        // The template, the search bar and the sort entries are set first, so that the list
        // already has them when it starts to follow the view.
        list->attachToView();
        window = std::make_unique<Window> (*list);
        // Lets the messages posted so far run, so that the row components are there before a test
        // reads them.
        ASSERT_TRUE (test_support::runPostedMessages());
    }

    /** The texts of the rows the list shows. */
    std::vector<juce::String> shownRows()
    {
        // Rows without a component, such as those scrolled out of sight, and rows of another type
        // are skipped, so this can be shorter than getNumRows(). With rows 20 high in a box of
        // 370, eighteen fit whole, enough for the packs of the tests that read names.
        std::vector<juce::String> texts;
        for (int row = 0; row < list->getNumRows(); ++row)
            if (auto* fake = dynamic_cast<FakeRow*> (list->getListBox().getComponentForRowNumber (row)))
                texts.push_back (fake->text);
        return texts;
    }

    /** A mouse event on the list, as its row clicks get one. */
    juce::MouseEvent clickOnList (int clicks)
    {
        // The position stays at zero, because the tests hand the row number to the click handler
        // themselves; the click count is what varies.
        return juce::MouseEvent (mouse, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, list.get(), list.get(),
                                 juce::Time(), {}, juce::Time(), clicks, false);
    }

    juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();

    // Inserts one character at a time, so the field reports a change for each of them as it does
    // for real keys.
    void typeSearch (const juce::String& text)
    {
        for (auto c : text)
            list->getSearchField().insertTextAtCaret (juce::String::charToString (c));
    }

    FakeBrowserSkin skin;
    // Neither pointer is owned here; the fixture borrows both and doesn't delete them.
    samples::Database* database = nullptr;
    samples::DatabaseView* view = nullptr;
    std::unique_ptr<samples::DatabaseViewListBoxComponent> list;
    std::unique_ptr<Window> window;
};

} // namespace database_list_test

using namespace database_list_test;
using ::testing::ElementsAre;

TEST_F (DatabaseListTest, RowsFollowTheSortChoice)
{
    addPacks ({ "Bass", "Acid", "Drums" }); // added in this order, each a second earlier
    makeList();
    auto& sort = list->getSortCombo();
    // Each column gives an ascending and a descending entry, so two columns make four. Item ids
    // start at 1: ids 1 and 2 are the first column, 3 and 4 the second.
    ASSERT_EQ (sort.getNumItems(), 4);
    EXPECT_EQ (sort.getItemText (0), "Name ASC");
    EXPECT_EQ (sort.getItemText (1), "Name DESC");
    EXPECT_EQ (sort.getItemText (2), "Date ASC");
    EXPECT_EQ (sort.getItemText (3), "Date DESC");
    EXPECT_THAT (shownRows(), ElementsAre ("Acid", "Bass", "Drums"));

    // Id 4 is "Date DESC": 1000, 999, 998 gives Bass, Acid, Drums. The synchronous notification
    // has the list react before the call returns; the loop then runs for the rows.
    sort.setSelectedId (4, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_THAT (shownRows(), ElementsAre ("Bass", "Acid", "Drums"));

    sort.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_THAT (shownRows(), ElementsAre ("Drums", "Bass", "Acid"));
}

TEST_F (DatabaseListTest, SortEntryWithoutLabelSortsByItsOwnText)
{
    addPacks ({ "Bass", "Acid" });
    makeList();
    // The empty entry is dropped, so one column leaves two items. An entry without a colon serves
    // both as the label and as the column to sort by.
    list->setSortColumns ({ "samplePacks.name", "" });
    ASSERT_EQ (list->getSortCombo().getNumItems(), 2);
    EXPECT_EQ (list->getSortCombo().getItemText (1), "samplePacks.name DESC");
    ASSERT_TRUE (test_support::runPostedMessages());
    list->getSortCombo().setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_THAT (shownRows(), ElementsAre ("Bass", "Acid"));
}

TEST_F (DatabaseListTest, TypingSearchesOnceAfterThePause)
{
    addPacks ({ "Kick one", "Snare", "Kick two" });
    makeList();
    ViewCounter counter;
    view->addListener (&counter);
    // A new listener is told once as it is added, so the count goes back to zero to leave just the
    // queries the typing causes.
    counter.contentChanges = 0;

    // Checked before the loop runs: a busy machine may let the pause pass during any wait.
    typeSearch ("kic");
    EXPECT_EQ (counter.contentChanges, 0) << "no query before the pause";
    // "kic" finds "Kick one" and "Kick two", as the search ignores the case of ASCII letters.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.contentChanges > 0; }));
    EXPECT_THAT (shownRows(), ElementsAre ("Kick one", "Kick two"));

    // A later marker proves the three keys gave one query.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (counter.contentChanges, 1);

    // triggerClick() acts through the message loop, not within the call, hence the wait. A count
    // of exactly 2 means that clearing cost one more query.
    list->getClearButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.contentChanges == 2; }));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_THAT (shownRows(), ElementsAre ("Kick one", "Kick two", "Snare"));
    // The counter lives on this test's stack and the view outlives it, so it has to be taken off
    // before the test returns.
    view->removeListener (&counter);
}

TEST_F (DatabaseListTest, SearchTextIsOnlyEverMatchedAsText)
{
    addPacks ({ "100% kick", "1000 kicks", "a_b", "axb", "it's", "back\\slash", "x' OR '1'='1", "Ünïcödé" });
    makeList();
    // Each text holds characters with a meaning in SQL or LIKE. As a wildcard, "%" or "_" alone
    // would match all eight names, yet each may find just the one name that contains it. The
    // expected names stand in the view's sort order.
    const struct
    {
        const char* typed;
        std::vector<juce::String> expected;
    } cases[] = {
        { "%", { "100% kick" } },
        { "_", { "a_b" } },
        { "'", { "it's", "x' OR '1'='1" } },
        { "\\", { "back\\slash" } },
        { "' OR '1'='1", { "x' OR '1'='1" } },
        { "\"", {} },
        { "'); DROP TABLE samplePacks; --", {} },
        { "ÜNÏ", {} }, // LIKE folds ASCII letters only
        { "nïcö", { juce::String::fromUTF8 ("Ünïcödé") } },
    };
    ViewCounter counter;
    view->addListener (&counter);

    for (const auto& c : cases)
    {
        // The count is taken afresh for each case, so the call made when the listener was added
        // doesn't matter.
        const auto before = counter.contentChanges;
        // The second argument makes the editor report the change; without it the list would not
        // hear of the new text.
        list->getSearchField().setText (juce::String::fromUTF8 (c.typed), true);
        // Waits for the count and not for the rows, because three cases in a row expect none and
        // their rows would look the same before and after the search.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.contentChanges > before; })) << c.typed;
        ASSERT_TRUE (test_support::runPostedMessages());
        EXPECT_THAT (shownRows(), ::testing::ElementsAreArray (c.expected)) << c.typed;
    }

    list->getSearchField().setText ({}, true);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (shownRows().size(), 8u) << "the table is still whole";
    view->removeListener (&counter);
}

TEST_F (DatabaseListTest, UserFilterAddsAndRemovesItsCondition)
{
    ASSERT_NE (database->insertOrFail ("sampleTracks", { { "name", "Loop" }, { "filePath", "/a.wav" }, { "mediaTypeId", 1 } }), -1);
    ASSERT_NE (database->insertOrFail ("sampleTracks", { { "name", "Clip" }, { "filePath", "/b.mp4" }, { "mediaTypeId", 2 } }), -1);
    view->setQuery ("sampleTracks", {}, {}, {}, {}, "sampleTracks.name", true, {}, {}, false);
    list = std::make_unique<samples::DatabaseViewListBoxComponent> (*view);
    list->setCellTemplate ("<row text=\"{{sampleTracks.name}}\"/>");
    list->setSearchBarVisible (true);
    // The part before the colon is the label and the part after it the condition; "All:" has an
    // empty condition and so stands for no filter.
    list->setUserFilterableColumns ({ "All:", "Audio:sampleTracks.mediaTypeId=1" });
    list->attachToView();
    window = std::make_unique<Window> (*list);
    ASSERT_TRUE (test_support::runPostedMessages());

    auto& filter = list->getFilterCombo();
    ASSERT_EQ (filter.getNumItems(), 2);
    EXPECT_TRUE (filter.isVisible());
    EXPECT_THAT (shownRows(), ElementsAre ("Clip", "Loop"));
    filter.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages());
    // The choice is kept on the view as an extra condition, so the query narrows the rows: the
    // track of media type 1 stays and the one of type 2 goes.
    EXPECT_EQ (view->getExtraConditions(), juce::StringArray ("sampleTracks.mediaTypeId=1"));
    EXPECT_THAT (shownRows(), ElementsAre ("Loop"));
    // Choosing the entry with the empty condition takes the former one away again and leaves no
    // empty string in its place.
    filter.setSelectedId (1, juce::sendNotificationSync);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (view->getExtraConditions().isEmpty());
    EXPECT_THAT (shownRows(), ElementsAre ("Clip", "Loop"));
}

TEST_F (DatabaseListTest, BarLayoutAndRowHeights)
{
    addPacks ({ "Bass" });
    makeList ("<row text=\"{{samplePacks.name}}\" height=\"48\"/>");
    EXPECT_FALSE (list->getFilterCombo().isVisible()) << "no filter entries";
    // The bar takes the top 30 pixels of the list's 400 by 400, shared as 300 for the search and
    // 100 for the sort choice, which leaves 370 for the rows.
    EXPECT_EQ (list->getSearchField().getBounds(), juce::Rectangle<int> (0, 0, 300, 30));
    EXPECT_EQ (list->getSortCombo().getBounds(), juce::Rectangle<int> (300, 0, 100, 30));
    EXPECT_EQ (list->getListBox().getBounds(), juce::Rectangle<int> (0, 30, 400, 370));
    EXPECT_EQ (list->getListBox().getRowHeight(), 48);

    // Once there is a filter entry its combo needs room, and the search field shrinks from 300 to
    // 240.
    list->setUserFilterableColumns ({ "All:" });
    EXPECT_EQ (list->getSearchField().getWidth(), 240);
    list->setSearchBarVisible (false);
    EXPECT_EQ (list->getListBox().getBounds(), list->getLocalBounds());
    EXPECT_TRUE (list->getSearchField().getBounds().isEmpty());

    // A second view and list are needed because the first list already took 48 from its template;
    // the default height can be read only before a template is set. "50%" is no plain pixel
    // height, so that default has to stay.
    auto* relative = view->getDatabase()->createView();
    relative->setQuery ("samplePacks", {}, {}, {}, {}, {}, true, {}, {}, false);
    samples::DatabaseViewListBoxComponent other (*relative);
    const auto defaultHeight = other.getListBox().getRowHeight();
    other.setCellTemplate ("<row text=\"{{samplePacks.name}}\" height=\"50%\"/>");
    other.attachToView();
    EXPECT_EQ (other.getListBox().getRowHeight(), defaultHeight);
}

TEST_F (DatabaseListTest, ClicksRunTheTemplatesScriptsWithTheRowsValues)
{
    addPacks ({ "Bass", "Acid" });
    makeList ("<row text=\"{{samplePacks.name}}\" onClick=\"play('{{samplePacks.id}}', '{{samplePacks.bpm}}')\""
              " onDblClick=\"open('{{APP_packArtworks}}')\"/>");
    // Sorted by name, row 1 is "Bass", which was added first and has id 1. No bpm was inserted, so
    // the 120.0 is a value the library gives by itself.
    list->listBoxItemClicked (1, clickOnList (1));
    ASSERT_EQ (skin.scripts.size(), 1u);
    EXPECT_EQ (skin.scripts[0].text, "play('1', '120.0')");
    EXPECT_EQ (skin.scripts[0].sourceName, "DatabaseViewListBoxComponent");

    // The double click has its own script. APP_packArtworks is no column but an application
    // function, and gives the artwork folder whichever row is clicked.
    list->listBoxItemDoubleClicked (0, clickOnList (2));
    ASSERT_EQ (skin.scripts.size(), 2u);
    EXPECT_EQ (skin.scripts[1].text, "open('" + samples::getSampleArtworkFolder().getFullPathName() + "')");

    list->setCellTemplate ("<row text=\"{{samplePacks.name}}\" onClick=\"\"/>");
    list->listBoxItemClicked (0, clickOnList (1));
    EXPECT_EQ (skin.scripts.size(), 2u) << "an empty script runs nothing";
}

TEST_F (DatabaseListTest, BrokenTemplatesGiveEmptyRows)
{
    addPacks ({ "Bass", "Acid" });
    // An empty template, an unclosed tag, text without a tag, and a whole element followed by a
    // broken one.
    for (const auto* cellTemplate : { "", "<row text=\"{{samplePacks.name}}\"", "just text", "<a/><b" })
    {
        makeList (cellTemplate);
        // The row count comes from the view and not from the template, so both rows stay while
        // neither shows a text.
        EXPECT_EQ (list->getNumRows(), 2) << cellTemplate;
        EXPECT_TRUE (shownRows().empty()) << cellTemplate;
    }
}

TEST_F (DatabaseListTest, SelectionIsToldAndDraggedOntoAPad)
{
    addPacks ({ "Bass", "Acid", "Drums" });
    makeList();
    struct Selections : samples::TemplateListBoxComponent::Listener
    {
        std::vector<int> ids;
        void listSelectionChanged (samples::TemplateListBoxComponent& l) override
        {
            // The cast holds because this listener is added to a DatabaseViewListBoxComponent and
            // to no other list.
            ids.push_back (static_cast<samples::DatabaseViewListBoxComponent&> (l).getSelectedRowId());
        }
    } selections;
    list->addListener (&selections);
    EXPECT_THAT (selections.ids, ElementsAre (samples::DatabaseView::noRowId)) << "told at once";

    // The window needs a native peer, since the mouse events below are sent through it and not to
    // the list directly.
    window->addToDesktop (0);
    window->setVisible (true);
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return window->isShowing(); }));

    // Press on "Bass" (row 1, the pack of id 1), drag it over the pad and let go.
        const auto rowCentre = list->getListBox().getRowPosition (1, false).getCentre().toFloat() + juce::Point<float> (0.0f, 30.0f);
    // Both points are in window coordinates. The pad's centre is (500, 100); row 1 spans y 20 to
    // 40 in the list box, so its centre of 30 plus the bar's 30 gives 60.
    const auto padCentre = window->pad.getBounds().getCentre().toFloat();
    auto time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        // Each event is stamped 20 ms after the one before, so the times keep rising however fast
        // the test runs.
        peer->handleMouseEvent (mouse.getType(), position, modifiers, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time += 20);
        test_support::runMessageLoopFor (20);
    };
    // A move without a button comes first and puts the mouse over the row; the next event at the
    // same place, now with the button, is the press.
    send (rowCentre, {});
    send (rowCentre, juce::ModifierKeys::leftButtonModifier);
    // The selection is told on the press, before any drag or release.
    EXPECT_THAT (selections.ids, ElementsAre (samples::DatabaseView::noRowId, 1));
    // Ten small steps with the button held let the drag begin at the row and then travel to the
    // pad, as a hand would move it.
    for (int step = 1; step <= 10; ++step)
        send (rowCentre + (padCentre - rowCentre) * (float) step / 10.0f, juce::ModifierKeys::leftButtonModifier);
    // The same place without the button is the release, which drops the row.
    send (padCentre, {});
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! window->pad.dropped.isEmpty(); }));
    // The description is the table name, the separator "|" and the row id.
    EXPECT_EQ (window->pad.dropped, juce::StringArray ("samplePacks|1"));
    // The drag image fades out on its own windows, which must be gone before the toolkit is.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    // The listener is local to this test, while the list lives until TearDown.
    list->removeListener (&selections);
}

TEST_F (DatabaseListTest, WritesFromOtherThreadsReachTheListAndStopWithIt)
{
    addPacks ({ "Bass" });
    makeList();
    std::thread writer ([this] {
        for (int i = 0; i < 20; ++i)
            database->insertOrFail ("samplePacks", { { "name", "Written " + juce::String (i) } });
    });
    // All twenty writes are done before the message loop runs again, so the list has to catch up
    // from notices sent by another thread: 1 pack plus 20 makes 21.
    writer.join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return list->getNumRows() == 21; }));
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (list->getListBox().getComponentForRowNumber (0) != nullptr, true);

    // A write whose notice is still on its way when the list goes.
    database->insertOrFail ("samplePacks", { { "name", "Late" } });
    // The loop has not run since the write, so the list goes before the notice is handled, and the
    // notice must then not reach it.
    window.reset();
    list.reset();
    ASSERT_TRUE (test_support::runPostedMessages());
    // The view outlives its list and still follows the library: 21 rows plus the late one.
    EXPECT_EQ (view->getNumRows(), 22);
}
