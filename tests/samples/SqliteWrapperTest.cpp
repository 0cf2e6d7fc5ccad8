// The connection wrapper against real files: change notifications, statements, transactions.
#include "samples/sqlite_wrapper/Database.h"
#include "tests/support/TempFolder.h"
#include "samples/sqlite_wrapper/Statement.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace sqlite_wrapper_test
{

// One notification as a plain value, so that a whole sequence can be compared with an expected
// one. The kind names the callback it came through, and the operation is SQLite's own code.
struct Event
{
    juce::String kind;
    int operation;
    juce::String table;
    juce::int64 rowId;
    bool operator== (const Event& other) const
    {
        return kind == other.kind && operation == other.operation && table == other.table && rowId == other.rowId;
    }
};

// Listens both ways and appends to a single list, which makes the order between table and row
// callbacks visible. The list belongs to the test and has to outlive the registration.
struct Recorder : sqlite_wrapper::Database::TableListener, sqlite_wrapper::Database::RowListener
{
    std::vector<Event>* events;
    explicit Recorder (std::vector<Event>& e) : events (&e) {}
    void tableChanged (int op, const juce::String& db, const juce::String& t, juce::int64 id) override
    {
        // SQLite's name for the file the connection was opened on, as opposed to an attached or
        // temporary one.
        EXPECT_EQ (db, "main");
        events->push_back ({ "table", op, t, id });
    }
    void rowUpdated (int op, const juce::String&, const juce::String& t, juce::int64 id) override { events->push_back ({ "updated", op, t, id }); }
    void rowDeleted (int op, const juce::String&, const juce::String& t, juce::int64 id) override { events->push_back ({ "deleted", op, t, id }); }
};

// Gives each test an open connection to a new file with one small table. The unique name provokes
// failed statements, and the size column, which insert leaves out, supplies a NULL.
class SqliteWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = test_support::createUniqueTempFolder ("calderwave-wrapper-").getChildFile ("library.db");
        database = std::make_unique<sqlite_wrapper::Database> (file);
        ASSERT_TRUE (database->open());
        ASSERT_TRUE (database->execute ("CREATE TABLE t (id integer PRIMARY KEY, name text UNIQUE, size int)"));
    }

    void TearDown() override
    {
        // The connection goes first, so that its file is closed before the folder is deleted.
        database.reset();
        file.getParentDirectory().deleteRecursively();
    }

    // Returns the new row's id, or -1 when the step fails, for example on a name that is already
    // there.
    juce::int64 insert (const juce::String& name)
    {
        sqlite_wrapper::Statement statement (*database, "INSERT INTO t (name) VALUES (?)");
        EXPECT_TRUE (database->prepare (statement));
        statement.bindText (name);
        return statement.step() ? (juce::int64) sqlite3_last_insert_rowid (database->getHandle()) : -1;
    }

    juce::File file;
    std::unique_ptr<sqlite_wrapper::Database> database;
};

} // namespace sqlite_wrapper_test

using namespace sqlite_wrapper_test;

TEST_F (SqliteWrapperTest, TableListenersHearBeforeRowListenersOnInsertAndDelete)
{
    std::vector<Event> events;
    Recorder recorder (events);
    database->addTableListener ("t", &recorder);
    // A row listener is registered by table and id and may come before the row exists.
    database->addRowListener ("t", 1, &recorder);
    database->addRowListener ("t", 1, &recorder); // kept once

    ASSERT_EQ (insert ("a"), 1);
    ASSERT_TRUE (database->execute ("DELETE FROM t WHERE id=1"));

    // 18 and 9 are SQLite's codes for insert and delete. Each change is told to the table listener
    // first, and an insert reaches row listeners as an update.
    const std::vector<Event> expected { { "table", 18, "t", 1 }, { "updated", 18, "t", 1 },
                                        { "table", 9, "t", 1 }, { "deleted", 9, "t", 1 } };
    EXPECT_EQ (events, expected);

    database->removeRowListener ("t", 1, &recorder);
    events.clear();
    // The table is empty, so SQLite hands out id 1 again. The removed row listener would hear both
    // changes if it were still registered, making four events instead of two.
    insert ("b");
    database->execute ("UPDATE t SET size=3 WHERE name='b'");
    EXPECT_EQ (events.size(), 2u); // only the table listener: the row listener was removed
}

// Callbacks come after the writing statement has finished, which lets a listener use the
// connection. One that removes itself during its call must not keep the others from hearing the
// same change.
TEST_F (SqliteWrapperTest, ListenersMayRemoveThemselvesAndRunStatementsWhileTold)
{
    struct Reader : sqlite_wrapper::Database::TableListener
    {
        sqlite_wrapper::Database* db = nullptr;
        juce::String seen;
        bool removeSelf = false;
        void tableChanged (int, const juce::String&, const juce::String&, juce::int64 id) override
        {
            // Statements run here, after the writing statement finished, not inside SQLite's hook.
            sqlite_wrapper::Statement statement (*db, "SELECT id, name FROM t WHERE id=?");
            // Reading the row back shows that the change can already be seen through this
            // connection.
            EXPECT_TRUE (db->prepare (statement));
            statement.bindInt64 (id);
            EXPECT_TRUE (statement.step());
            seen = statement.getText();
            if (removeSelf)
                db->removeListener (this);
        }
    } first, second;
    first.db = second.db = database.get();
    first.removeSelf = true;
    database->addListener (&first);
    database->addListener (&second);

    insert ("one");
    EXPECT_EQ (first.seen, "one");
    EXPECT_EQ (second.seen, "one");

    insert ("two");
    // The first listener heard nothing after removing itself, so it still holds the earlier name.
    EXPECT_EQ (first.seen, "one");
    EXPECT_EQ (second.seen, "two");
    // The connection lives until TearDown, longer than this local listener, so the registration
    // has to go before the test ends.
    database->removeListener (&second);
}

TEST_F (SqliteWrapperTest, StepResultsAndCursor)
{
    insert ("x");
    EXPECT_EQ (insert ("x"), -1) << "a UNIQUE violation is a failed step";
    EXPECT_FALSE (database->execute ("SELEKT nothing"));
    // SQLite can be built or set to take an unknown name in double quotes as a string, which would
    // let a misspelt column pass unnoticed. Here the statement has to fail.
    EXPECT_FALSE (database->execute ("SELECT \"no such column\" FROM t")) << "double quotes are identifiers only";

    sqlite_wrapper::Statement statement (*database, "SELECT id, name, size FROM t");
    ASSERT_TRUE (database->prepare (statement));
    ASSERT_TRUE (statement.step());
    // getId reads column 0 and leaves the reading position alone.
    EXPECT_EQ (statement.getId(), 1);
    EXPECT_EQ (statement.getText(), "x"); // the readers start at column 1
    // The size was never set, and a NULL reads as NaN, which keeps it apart from a stored zero.
    EXPECT_TRUE (std::isnan (statement.getDoubleOrNaN()));
}

TEST_F (SqliteWrapperTest, BadBytesInTextsReadAsReplacementCharacters)
{
    // An overlong slash and a lone continuation byte, as a hand-edited file may hold them.
    ASSERT_TRUE (database->execute ("INSERT INTO t (name) VALUES (CAST(X'41C0AF42' AS TEXT))"));
    ASSERT_TRUE (database->execute ("INSERT INTO t (name) VALUES (CAST(X'4180' AS TEXT))"));

    // The order by id ties the two names to the order of the inserts above.
    sqlite_wrapper::Statement statement (*database, "SELECT id, name FROM t ORDER BY id");
    ASSERT_TRUE (database->prepare (statement));
    juce::StringArray names;
    while (statement.step() && statement.hasRow())
        names.add (statement.getText());
    ASSERT_EQ (names.size(), 2);
    // A decoder that only joins the bits would turn C0 AF into 2F, a slash that was never stored
    // as one and that could change what a path means.
    EXPECT_FALSE (names[0].containsChar ('/'));
    // The letters around the bad bytes must survive. How many replacement characters stand between
    // them is left open.
    EXPECT_TRUE (names[0].startsWith ("A") && names[0].endsWith ("B"));
    EXPECT_TRUE (names[1].containsChar (0xfffd));
}

TEST_F (SqliteWrapperTest, BadBytesInNamesAndMessagesReadAsReplacementCharacters)
{
    // SQLite passes a table's name and its messages on unchecked: a crafted library file names a
    // table with an overlong slash, and the error echoes it.
    const char* const name = "A\xC0\xAF" "B";
    // std::string and sqlite3_exec hand the bytes on unchanged. The name is in two literals
    // because B would otherwise be read as part of the hex escape.
    ASSERT_EQ (sqlite3_exec (database->getHandle(),
                             (std::string ("CREATE TABLE \"") + name + "\" (id integer PRIMARY KEY)").c_str(),
                             nullptr, nullptr, nullptr), SQLITE_OK);

    std::vector<Event> events;
    Recorder recorder (events);
    database->addListener (&recorder);
    // A trigger makes the wrapper's own statement write the table.
    ASSERT_EQ (sqlite3_exec (database->getHandle(),
                             (std::string ("CREATE TRIGGER copy AFTER INSERT ON t BEGIN INSERT INTO \"") + name
                                  + "\" (id) VALUES (new.id + 6); END").c_str(),
                             nullptr, nullptr, nullptr), SQLITE_OK);
    // The new row of t has id 1, so the trigger inserts 1 + 6 = 7, and that id tells the two
    // events apart.
    ASSERT_EQ (insert ("a"), 1);
    database->removeListener (&recorder);
    ASSERT_EQ (events.size(), 2u); // t, then the trigger's table
    EXPECT_EQ (events[1].rowId, 7);
    EXPECT_TRUE (events[1].table.startsWith ("A") && events[1].table.endsWith ("B")) << events[1].table;
    EXPECT_TRUE (events[1].table.containsChar (0xfffd));
    EXPECT_FALSE (events[1].table.containsChar ('/'));

    // The added x names a table that does not exist, so SQLite's message repeats the bad bytes.
    EXPECT_NE (sqlite3_exec (database->getHandle(), (std::string ("SELECT * FROM \"") + name + "x\"").c_str(),
                             nullptr, nullptr, nullptr), SQLITE_OK);
    // Read straight after the failure, because the next call on the connection can replace the
    // message.
    const auto message = database->getLastErrorMessage();
    EXPECT_TRUE (message.containsChar (0xfffd)) << message;
    EXPECT_FALSE (message.containsChar ('/')) << message;
}

TEST_F (SqliteWrapperTest, CommitWithoutTransactionLeavesDepthZero)
{
    // Nothing is open, so the depth must stay at 0. At -1, the first begin below would only bring
    // it back to 0.
    database->commitTransaction();
    EXPECT_FALSE (database->isInTransaction());

    database->beginTransaction (false);
    database->beginTransaction (false);
    EXPECT_TRUE (database->isInTransaction());
    insert ("kept");
    // Transactions nest by counting: this commit lowers the depth from 2 to 1, and the second one
    // ends the transaction.
    database->commitTransaction();
    EXPECT_TRUE (database->isInTransaction());
    database->commitTransaction();
    EXPECT_FALSE (database->isInTransaction());

    database->beginTransaction (true);
    insert ("undone");
    database->rollbackTransaction();
    EXPECT_FALSE (database->isInTransaction());

    sqlite_wrapper::Statement count (*database, "SELECT COUNT(*) FROM t");
    ASSERT_TRUE (database->prepare (count) && count.step());
    // The first column here is the count. Only "kept" is left, since "undone" went with the
    // rollback.
    EXPECT_EQ (count.getId(), 1);
}

TEST_F (SqliteWrapperTest, TwoThreadsNeverShareATransaction)
{
    // Each thread writes its rows inside its own transaction, then undoes them: had the other
    // thread's rows joined that transaction, they would be undone too.
    const auto work = [this] (const juce::String& prefix, bool keep)
    {
        for (int round = 0; round < 20; ++round)
        {
            database->beginTransaction (false);
            EXPECT_TRUE (database->isInTransaction());
            insert (prefix + juce::String (round));
            if (keep)
                database->commitTransaction();
            else
                database->rollbackTransaction();
            // The other thread may be inside its own transaction at this moment, so the answer has
            // to be about the calling thread alone.
            EXPECT_FALSE (database->isInTransaction());
        }
    };

    std::vector<Event> events;
    Recorder recorder (events);
    database->addTableListener ("t", &recorder);
    std::thread undoing (work, "undone", false);
    std::thread keeping (work, "kept", true);
    undoing.join();
    keeping.join();
    database->removeTableListener ("t", &recorder);

    sqlite_wrapper::Statement count (*database, "SELECT COUNT(*) FROM t WHERE name LIKE 'kept%'");
    ASSERT_TRUE (database->prepare (count) && count.step());
    // One kept row per round gives 20. A row that had slipped into the other thread's transaction
    // would be missing.
    EXPECT_EQ (count.getId(), 20);
}

TEST_F (SqliteWrapperTest, ListenersRemovedOnOneThreadWhileAnotherWrites)
{
    /** Counts its calls, which come on the writing thread. */
    struct Counter : sqlite_wrapper::Database::TableListener, sqlite_wrapper::Database::RowListener
    {
        void tableChanged (int, const juce::String&, const juce::String&, juce::int64) override { ++calls; }
        void rowUpdated (int, const juce::String&, const juce::String&, juce::int64) override { ++calls; }
        void rowDeleted (int, const juce::String&, const juce::String&, juce::int64) override { ++calls; }
        // Atomic because the writing thread counts up while the test's thread reads.
        std::atomic<int> calls { 0 };
    };

    std::atomic<bool> running { true };
    std::atomic<int> written { 0 };
    std::thread writer ([this, &running, &written]
    {
        // The number makes each name different, as the column is unique.
        for (int i = 0; running; ++i)
            if (insert ("w" + juce::String (i)) > 0)
                ++written;
    });

    const auto waitForWrites = [&written] (int count) {
        while (written.load() < count)
            std::this_thread::yield();
    };

    for (int i = 0; i < 200; ++i)
    {
        auto counter = std::make_unique<Counter>();
        database->addTableListener ("t", counter.get());
        database->addRowListener ("t", i, counter.get());
        while (counter->calls.load() == 0)   // heard while registered
            std::this_thread::yield();
        // After both removals return, no call may still be running or come later, because the
        // object is destroyed at the end of the round.
        database->removeRowListener ("t", i, counter.get());
        database->removeTableListener ("t", counter.get());

        // Two whole writes after the removal: a call from either would reach a removed listener.
        const auto heard = counter->calls.load();
        // Two, because a write already under way at the removal may be counted as the first; the
        // second has then begun after it.
        waitForWrites (written.load() + 2);
        ASSERT_EQ (counter->calls.load(), heard) << "round " << i;
        counter.reset(); // destroyed while changes flow
    }
    // The writer uses variables of this function, so it has to be stopped and joined before they
    // go.
    running = false;
    writer.join();
}

TEST_F (SqliteWrapperTest, CloseDropsEveryRegistration)
{
    std::vector<Event> events;
    Recorder recorder (events);
    database->addListener (&recorder);
    ASSERT_TRUE (database->close());
    // The same object is opened again, so a registration that had survived the close would record
    // the insert below.
    ASSERT_TRUE (database->open());
    insert ("after");
    EXPECT_TRUE (events.empty());
}

// SQLite ends a transaction by itself on some failures (a full disk, a conflict that asks for a
// rollback): the statements its owner goes on with must not each commit on their own.
TEST_F (SqliteWrapperTest, AfterSQLiteRolledATransactionBackItsOwnersStatementsAreRefusedUntilItEnds)
{
    ASSERT_GE (insert ("before"), 0);
    ASSERT_TRUE (database->beginTransaction (true));
    ASSERT_GE (insert ("inside"), 0);
    // The name is taken, and OR ROLLBACK makes SQLite undo the whole transaction, including the
    // row "inside", not just this statement.
    EXPECT_FALSE (database->execute ("INSERT OR ROLLBACK INTO t (name) VALUES ('before')"));
    EXPECT_FALSE (database->isWaitingForCommit());
    // SQLite has no transaction any more, but its owner has not ended it yet; this state in
    // between is what refuses the statements that follow.
    EXPECT_TRUE (database->hasLostTransaction());

    EXPECT_EQ (insert ("after"), -1);
    // Run on its own, this would commit at once and delete the row stored before the transaction.
    EXPECT_FALSE (database->execute ("DELETE FROM t"));
    // The commit fails, yet it still ends the lost state, so later statements are accepted again.
    EXPECT_FALSE (database->commitTransaction()) << "nothing of it was stored";
    EXPECT_FALSE (database->hasLostTransaction());

    // The constant fills column 0, since getText starts reading at column 1.
    sqlite_wrapper::Statement names (*database, "SELECT 0, group_concat(name) FROM t");
    ASSERT_TRUE (database->prepare (names) && names.step());
    EXPECT_EQ (names.getText(), "before");
    EXPECT_GE (insert ("later"), 0) << "a new statement outside a transaction runs again";
}
