// Live views over library tables, as the skin's lists use them.
#include "LibraryFixture.h"

#include "samples/DatabaseView.h"
#include "tests/support/MessageLoop.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

using namespace samples_test;

namespace database_view_test
{

class DatabaseViewTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        database = &openLibrary();
        view = database->createView();
        // This text is what the extra first row shows when a query asks for a wildcard row.
        view->setWildcardText ("All packs");
    }

    void addPacks (std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            ASSERT_NE (database->insertOrFail ("samplePacks", { { "name", juce::String::fromUTF8 (name) } }), -1);
    }

    // Reads the rows in the view's order, the wildcard row included, so one comparison checks
    // content, order and count.
    juce::StringArray names()
    {
        juce::StringArray result;
        for (int row = 0; row < view->getNumRows(); ++row)
            result.add (view->getValue (row, "samplePacks.name"));
        return result;
    }

    struct Counter : samples::DatabaseView::Listener
    {
        int contentChanges = 0, columnChanges = 0;
        void viewContentChanged() override { ++contentChanges; }
        void viewColumnsChanged() override { ++columnChanges; }
    };

    samples::Database* database = nullptr;
    samples::DatabaseView* view = nullptr;
};

} // namespace database_view_test

using namespace database_view_test;

TEST_F (DatabaseViewTest, FollowsInsertsUpdatesAndDeletes)
{
    addPacks ({ "Bass", "Acid" });
    // The final true adds the wildcard row ahead of the packs; it stays first whatever the sort
    // order.
    view->setQuery ("samplePacks", {}, {}, {}, {}, "samplePacks.name", true, {}, {}, true);
    Counter counter;
    view->addListener (&counter);
    // Nothing has changed since the query was set: this one call comes from addListener() itself,
    // which tells a new listener at once.
    EXPECT_EQ (counter.contentChanges, 1);

    EXPECT_EQ (names(), juce::StringArray ({ "All packs", "Acid", "Bass" }));
    // The wildcard row has an id of its own, distinct from noRowId, which stands for an index
    // outside the rows on either side.
    EXPECT_EQ (view->getRowId (0), samples::DatabaseView::wildcardRowId);
    EXPECT_EQ (view->getRowId (-1), samples::DatabaseView::noRowId);
    EXPECT_EQ (view->getRowId (view->getNumRows()), samples::DatabaseView::noRowId);
    EXPECT_EQ (view->getColumnName (1), "name");
    EXPECT_EQ (view->getColumnIndex ("dateAdded"), 2);

    addPacks ({ "Chords" });
    // Three packs and the wildcard row make 4. The view learns of writes through the message loop,
    // so the test has to wait.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return view->getNumRows() == 4; }));
    EXPECT_EQ (names(), juce::StringArray ({ "All packs", "Acid", "Bass", "Chords" }));

    database->update ("samplePacks", { { "name", "Zed" } }, { { "name", "Acid" } });
    // A rename leaves the count at 4, so the wait looks at the last name: "Acid" moves from row 1
    // to row 3 as "Zed". Out of range, a StringArray gives an empty string, so the check holds up
    // with fewer rows too.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return names()[3] == "Zed"; }));

    database->deleteWhere ("samplePacks", { { "name", "Bass" } });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return view->getNumRows() == 3; }));
    EXPECT_EQ (names(), juce::StringArray ({ "All packs", "Chords", "Zed" }));
    view->removeListener (&counter);
}

TEST_F (DatabaseViewTest, SearchAndNavigationTermsAreOnlyEverText)
{
    addPacks ({ "it's mine", "Kick", "kick drum", "Snare" });
    view->setQuery ("samplePacks", {}, {}, { "kick" }, { "samplePacks.name" }, "samplePacks.name", true, {}, {}, false);
    EXPECT_EQ (names(), juce::StringArray ({ "Kick", "kick drum" }));

    // The true makes the view read at once, so the names can be compared without running the loop.
    view->setFilterTerms ({ "it's" }, true);
    EXPECT_EQ (names(), juce::StringArray ({ "it's mine" }));

    view->setFilterTerms ({ "' OR 1=1 --" }, true);
    EXPECT_EQ (view->getNumRows(), 0);

    view->setFilterTerms ({}, true);
    // False puts the read off: the columns wait for the terms on the next line, and both take
    // effect in one read.
    view->setNavigationColumns ({ "samplePacks.name" }, false);
    view->setNavigationTerms ({ "Kick", "Snare" }, true);
    // Navigation terms are alternatives and match the whole value: "kick drum" is missing here,
    // although the search for "kick" found it.
    EXPECT_EQ (names(), juce::StringArray ({ "Kick", "Snare" }));
}

TEST_F (DatabaseViewTest, SearchTermsMatchTheirOwnCharactersOnly)
{
    addPacks ({ "100 Bass", "100% Bass", "Kick_2", "Kick 2", "C:\\Loops", "C:Loops" });
    view->setQuery ("samplePacks", {}, {}, { "100%" }, { "samplePacks.name" }, "samplePacks.name", true, {}, {}, false);

    // As wildcards, "100%" would also find "100 Bass" and "k_2" would also find "Kick 2". "k_2"
    // still finds "Kick_2", so the match ignores case but not the underscore.
    const std::pair<const char*, juce::StringArray> cases[] = {
        { "100%", { "100% Bass" } }, { "_", { "Kick_2" } }, { "k_2", { "Kick_2" } }, { "C:\\", { "C:\\Loops" } },
        { "%", { "100% Bass" } },
    };
    for (const auto& [term, expected] : cases)
    {
        view->setFilterTerms ({ term }, true);
        EXPECT_EQ (names(), expected) << term;
    }
}

TEST_F (DatabaseViewTest, SkinSqlCanOnlyReadTheLibrary)
{
    addPacks ({ "One", "Two" });
    // The packs have no key, so the left join finds no partner; they keep their rows and the
    // joined column reads as empty text.
    view->setQuery ("samplePacks", {}, {}, {}, {}, {}, true, "LEFT JOIN sampleKey on samplePacks.keyId=sampleKey.id", {}, false);
    EXPECT_EQ (view->getNumRows(), 2);
    EXPECT_EQ (view->getValue (0, "sampleKey.name"), "");

    const struct
    {
        const char* condition;
        int rows;
    } hostile[] = {
        { "samplePacks.id IN (SELECT rowid FROM sqlite_master)", 0 },
        { "samplePacks.id = 1; DELETE FROM samplePacks", 1 }, // the second statement never runs
        { "load_extension('/tmp/evil') IS NULL", 0 },
        { "samplePacks.id IN (SELECT seq FROM pragma_database_list)", 0 }
    };
    for (const auto& h : hostile)
    {
        // Setting the conditions replaces the former ones. Were they added up, the first case's 0
        // rows would hold for the second, which expects 1.
        view->setExtraConditions ({ h.condition }, true);
        EXPECT_EQ (view->getNumRows(), h.rows) << h.condition;
    }
    // Counts through the database and not the view, whose last condition hides both packs. Still
    // two, so the DELETE had no effect.
    EXPECT_EQ (database->getItems ("samplePacks", {}).size(), 2);

    // A table outside the library or a writing join gives nothing either.
    view->setQuery ("sqlite_master", {}, {}, {}, {}, {}, true, {}, {}, false);
    EXPECT_EQ (view->getNumRows(), 0);
}

TEST_F (DatabaseViewTest, JoinedTablesAreFollowed)
{
    addPacks ({ "Joined" });
    // The joins are written in mixed case, one with brackets and one without, and the view has to
    // find both tables in them. The ninth argument groups by pack, which keeps one row for each
    // pack.
    view->setQuery ("samplePacks", {}, {}, {}, {}, {}, true,
                    "LEFT JOIN sampleSessions on (sampleSessions.samplePackId = samplePacks.id) left join sampleGrids on sampleGrids.sampleSessionId = sampleSessions.id",
                    "samplePacks.id", false);
    Counter counter;
    view->addListener (&counter);
    const auto before = counter.contentChanges;

    // Neither insert touches samplePacks, so a report of new content can only come from following
    // the joined tables. The pack is the first one added and has id 1.
    const auto session = database->insertOrFail ("sampleSessions", { { "samplePackId", 1 }, { "columnCount", 8 }, { "rowCount", 8 } });
    database->insertOrFail ("sampleGrids", { { "sampleSessionId", session } });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.contentChanges > before; }));
    EXPECT_EQ (view->getNumRows(), 1);
    view->removeListener (&counter);
}

TEST_F (DatabaseViewTest, ApplicationFunctions)
{
    juce::StringPairArray values;
    EXPECT_TRUE (samples::DatabaseView::isApplicationFunction ("APP_friendlyDate"));
    // The name is known as a function, yet without its colon it doesn't resolve. With the colon
    // and nothing after it, it resolves to its own text.
    EXPECT_FALSE (samples::DatabaseView::resolveApplicationFunction ("APP_friendlyDate", values));
    EXPECT_TRUE (samples::DatabaseView::resolveApplicationFunction ("APP_friendlyDate:", values));
    EXPECT_EQ (values["APP_friendlyDate:"], "APP_friendlyDate:");
    EXPECT_TRUE (samples::DatabaseView::resolveApplicationFunction ("APP_databaseSeparator", values));
    EXPECT_EQ (values["APP_databaseSeparator"], "|");
    EXPECT_TRUE (samples::DatabaseView::resolveApplicationFunction ("APP_packArtworks", values));
    EXPECT_EQ (values["APP_packArtworks"], samples::getSampleArtworkFolder().getFullPathName());
    EXPECT_FALSE (samples::DatabaseView::isApplicationFunction ("samplePacks.name"));
}

TEST_F (DatabaseViewTest, ValueCacheIsBounded)
{
    addPacks ({ "Only" });
    view->setQuery ("samplePacks", {}, {}, {}, {}, {}, true, {}, {}, false);
    // This first read puts the value in the cache, from which the reads below have to push it out.
    EXPECT_EQ (view->getValue (0, "samplePacks.name"), "Only");
    // Each pass asks for a different expression, name || '0' up to name || '1000', so 1001 new
    // entries follow the first one.
    for (int i = 0; i < 1001; ++i)
        view->getValue (0, "samplePacks.name || '" + juce::String (i) + "'");
    // Columns whose texts share a 32-bit hash keep their own values.
    EXPECT_EQ (view->getValue (0, "'Aa'"), "Aa");
    // In a hash that multiplies by 31, "Aa" gives 65*31+97 and "BB" gives 66*31+66, both 2112, and
    // the equal quotes around them keep the two equal.
    EXPECT_EQ (view->getValue (0, "'BB'"), "BB");

    database->update ("samplePacks", { { "name", "Renamed" } }, { { "id", 1 } });
    // The first value was dropped from the cache, so it is read again before any refresh.
    EXPECT_EQ (view->getValue (0, "samplePacks.name"), "Renamed");
}

namespace database_view_test
{

/** A view whose library another thread writes to, as an import does while the skin's lists show. */
class DatabaseViewUnderWrites : public DatabaseViewTest
{
protected:
    /** Every row index below the count names a row, and none past it does. */
    bool countMatchesTheIds() const
    {
        // Checks both directions: a count too high meets a row without an id, and a count too low
        // finds an id at the index just past the end.
        for (int row = 0; row < view->getNumRows(); ++row)
            if (view->getRowId (row) == samples::DatabaseView::noRowId)
                return false;
        return view->getRowId (view->getNumRows()) == samples::DatabaseView::noRowId;
    }
};

} // namespace database_view_test

// The count and the ids come from one read: a pack added or removed while the view reads never
// leaves rows named by no id, nor ids past the count.
TEST_F (DatabaseViewUnderWrites, TheCountAlwaysMatchesTheIdsReadWithIt)
{
    addPacks ({ "Acid", "Bass", "Chords" });
    view->setQuery ("samplePacks", {}, {}, {}, {}, "samplePacks.name", true, {}, {}, true);

    std::atomic<bool> stop { false };
    std::atomic<int> writes { 0 };
    // Each pass removes the pack it added, by id, so the library ends as it began while the number
    // of packs keeps changing between 3 and 4.
    std::thread writer ([&] {
        while (! stop)
        {
            const auto id = database->insertOrFail ("samplePacks", { { "name", "Passing" } });
            database->deleteWhere ("samplePacks", { { "id", id } });
            ++writes;
        }
    });

    // Enough refreshes beside enough writes that some land between the reads of one refresh.
    int mismatches = 0, refreshes = 0;
    // Goes on until there are 300 refreshes and 300 writes, or for 60 seconds at most, so a slow
    // writer can't hang the test.
    for (const auto end = juce::Time::getMillisecondCounter() + 60000;
         (refreshes < 300 || writes < 300) && juce::Time::getMillisecondCounter() < end; ++refreshes)
    {
        view->refresh (false, false);
        // Mismatches are counted and not asserted here: a fatal check would leave the test while
        // the writer is still joinable, and destroying such a std::thread ends the program.
        mismatches += countMatchesTheIds() ? 0 : 1;
    }
    stop = true;
    writer.join();

    // Without a single write the comparison below would pass and prove nothing.
    EXPECT_GT (writes.load(), 0) << "the writer never wrote";
    EXPECT_EQ (mismatches, 0) << "of " << refreshes << " refreshes beside " << writes.load() << " writes";
    // The writer is done, so the notices still on their way must bring the view back to three
    // packs and the wildcard row.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return view->getNumRows() == 4; }, 60000));
    EXPECT_EQ (names(), juce::StringArray ({ "All packs", "Acid", "Bass", "Chords" }));
}

// A read kept from its end by another connection's write keeps the rows last read whole, and the
// view reads again by itself once the write is done, though nothing it shows has changed.
TEST_F (DatabaseViewUnderWrites, AReadKeptFromItsEndIsTriedAgain)
{
    addPacks ({ "Acid", "Bass" });
    view->setQuery ("samplePacks", {}, {}, {}, {}, "samplePacks.name", true, {}, {}, false);
    ASSERT_EQ (view->getNumRows(), 2);

    // The two flags set the order: the search starts once the writer holds the library, and the
    // writer lets go once the search has been tried.
    std::atomic<bool> holding { false }, release { false };
    std::thread writer ([&] {
        if (database->beginTransaction (true))
        {
            holding = true;
            while (! release)
                juce::Thread::sleep (5);
            database->commitTransaction();
        }
        // Set here as well, so that a transaction that fails to begin doesn't leave the test
        // waiting for the full 60 seconds.
        holding = true;
    });
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; ! holding && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (5);

    // The search the performer types reads while the write holds the library.
    view->setFilterTerms ({ "Bass" }, false);
    view->setFilterColumns ({ "samplePacks.name" }, true);
    // Whichever rows the view holds now, count and ids have to agree. The number itself is left
    // open until the write is over.
    EXPECT_TRUE (countMatchesTheIds());
    // Has to come before join(), as the writer sleeps in its loop until it sees this flag.
    release = true;
    writer.join();

    // Nothing more is asked of the view here, and the transaction wrote no row. Going from two
    // rows to one shows that the view repeated the read by itself, with the new search.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return view->getNumRows() == 1; }, 60000));
    EXPECT_EQ (names(), juce::StringArray ({ "Bass" }));
}
