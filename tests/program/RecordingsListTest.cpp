/*
 * Checks how recorded takes in the library's table become the items a skin reads. A RecordingsList
 * built on the database publishes a data source in a shared registry, and the tests look it up
 * there by address. They change the table, run the posted messages and only then read the source,
 * because the list follows the table through the message loop. The wording of a line is tested on
 * its own, without a database.
 */
#include "program/marlowfen/RecordingsList.h"
#include "tests/engine/session/PackFixture.h"

#include "maquillage/scripting/DataSourceRegistry.h"
#include "samples/SessionRecording.h"

#include <cmath>
#include <thread>

namespace recordings_list_test
{

using marlowfen_program::RecordingsList;

struct RecordingsFixture : session_tests::PackFixture
{
    RecordingsFixture()
    {
        makePackSession();
        library();
    }

    // The list goes first because its source is published in the registry. Left to member
    // destruction, it would be destroyed after this body, when the registry had already been
    // deleted.
    ~RecordingsFixture() override
    {
        list.reset();
        maquillage::DataSourceRegistry::deleteInstance();
    }

    static maquillage::DataSourceBase* published() { return maquillage::DataSourceRegistry::getInstance().getDataSource (RecordingsList::uri); }

    // Every take gets the same dateAdded, so that column alone cannot decide which of two takes is
    // the newer.
    juce::int64 addTake (const juce::String& name, double durationMs, const juce::String& path)
    {
        return database().insertOrFail (samples::SessionRecording::tableName,
                                        { { "name", name }, { "duration", durationMs }, { "filePath", path }, { "dateAdded", 1800000000 } });
    }

    std::unique_ptr<RecordingsList> list;
};

TEST_F (RecordingsFixture, TheLibrarysTakesAreListedNewestFirstAndFollowTheTable)
{
    const auto first = addTake ("Default", 16400.0, "/takes/first.wav");
    list = std::make_unique<RecordingsList> (&database());
    auto* source = published();
    ASSERT_EQ (source, &list->getSource()) << "the skin finds the list under its address";
    ASSERT_EQ (source->getNumItems(), 1);
    EXPECT_EQ (source->getStringAt (0, "filePath"), "/takes/first.wav");
    EXPECT_EQ (source->getStringAt (0, "id"), juce::String (first)) << "the skin asks for a take's details by its id";

    // A take registered by the recording thread: the list changes on the message thread, later.
    std::thread recorder ([this] { addTake ("Default 2", 61000.0, "/takes/second.wav"); });
    // Joining first makes sure the row is in the table before the messages are run.
    recorder.join();
    test_support::runPostedMessages();
    ASSERT_EQ (source->getNumItems(), 2);
    EXPECT_TRUE (source->getStringAt (0, "default").startsWith ("Default 2  1:01  ")) << source->getStringAt (0, "default");
    EXPECT_EQ (source->getStringAt (1, "filePath"), "/takes/first.wav");
    EXPECT_EQ (source->getStringAt (1, "id"), juce::String (first)) << "a take keeps its id below a newer one";

    database().deleteWhere (samples::SessionRecording::tableName, { { "filePath", "/takes/first.wav" } });
    test_support::runPostedMessages();
    EXPECT_EQ (source->getNumItems(), 1);

    // Gone with the list: the skin's next look-up finds an empty placeholder.
    list.reset();
    // The old source pointer belonged to the list and must not be used now, so the address is
    // looked up again.
    EXPECT_EQ (published()->getNumItems(), 0);
}

// Lengths round to the nearest second: 16400 ms gives 0:16, 500 ms gives 0:01 and 3599499 ms still
// gives 59:59. NaN, negative and absurdly large lengths read 0:00. Names are trimmed, and an empty
// one is replaced.
TEST (RecordingsListLines, NameLengthAndDayOfATake)
{
    // JUCE counts months from 0, so 11 is December.
    const juce::Time added (2026, 11, 18, 7, 40);
    struct Case { const char* name; double durationMs; const char* line; };
    for (auto c : { Case { "Default", 16400.0, "Default  0:16  18 Dec 2026 07:40" },
                    Case { "  Groove ", 3599499.0, "Groove  59:59  18 Dec 2026 07:40" },
                    Case { "", 500.0, "Untitled take  0:01  18 Dec 2026 07:40" },
                    Case { "Default", std::nan (""), "Default  0:00  18 Dec 2026 07:40" },
                    Case { "Default", -5000.0, "Default  0:00  18 Dec 2026 07:40" },
                    Case { "Default", 1.0e300, "Default  0:00  18 Dec 2026 07:40" } })
        EXPECT_EQ (RecordingsList::describe (c.name, c.durationMs, added), c.line) << c.name << " " << c.durationMs;
}

} // namespace recordings_list_test
