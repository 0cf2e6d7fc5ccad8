#pragma once

#include "maquillage/scripting/DataSource.h"
#include "samples/sqlite_wrapper/Database.h"

#include <memory>

namespace samples
{
class Database;
}

namespace marlowfen_program
{

/** The takes of the library's "sessionRecordings" table, newest first, published to the skin as
    "data://sessionRecordings": each item's text is one line for a person (name, length, day and
    time), its "filePath" the take's file and its "id" the take's row. Rebuilt when the table changes. Message thread; table
    notices, which come on the writing thread, are handed to it. */
class RecordingsList final : private sqlite_wrapper::Database::TableListener, private juce::AsyncUpdater
{
public:
    static constexpr const char* uri = "data://sessionRecordings";

    /** Without a library the list stays empty. */
    explicit RecordingsList (samples::Database* library);
    ~RecordingsList() override;

    maquillage::DataSource& getSource() noexcept { return *source; }

    /** A take's line: "Default  0:16  18 Dec 2026 07:40"; a take without a name is an "Untitled take". */
    static juce::String describe (const juce::String& name, double durationMs, juce::Time added);

private:
    samples::Database* const database;
    std::unique_ptr<maquillage::DataSource> source;

    void rebuild();
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName, juce::int64 rowId) override;
    void handleAsyncUpdate() override { rebuild(); }
};

} // namespace marlowfen_program
