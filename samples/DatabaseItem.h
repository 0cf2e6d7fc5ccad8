#pragma once

#include "samples/Database.h"

#include <vector>

namespace samples
{

/** A snapshot of one row's columns that re-reads itself whenever the row changes on the
    connection, and tells its listeners. Several items may exist for one row. Reference-counted;
    may be released on any thread. */
class Database::DatabaseItem : public sqlite_wrapper::Database::RowListener
{
public:
    using Ptr = ItemPtr;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void databaseItemChanged (Ptr item) = 0;
        virtual void databaseItemDeleted (Ptr item) = 0;
    };

    DatabaseItem (Database& database, const juce::String& table, juce::int64 id);
    ~DatabaseItem() override;

    juce::int64 getId() const { return id; }
    const juce::String& getTable() const { return table; }
    Database& getDatabase() const { return database; }

    /** A copy of the column values (every column but the id). */
    juce::NamedValueSet getValues() const;
    juce::var getValue (const juce::Identifier& column) const;
    void setValues (const juce::NamedValueSet& newValues);

    void addListener (Listener*);
    void removeListener (Listener*);

    // Reference counting for juce::ReferenceCountedObjectPtr.
    void incReferenceCount() noexcept { ++referenceCount; }
    bool decReferenceCountWithoutDeleting() noexcept { return --referenceCount == 0; }
    int getReferenceCount() const noexcept { return referenceCount.load(); }

    void rowUpdated (int operation, const juce::String&, const juce::String&, juce::int64) override;
    void rowDeleted (int operation, const juce::String&, const juce::String&, juce::int64) override;
    bool retainForNotification() override;
    void releaseAfterNotification() override;

private:
    template <typename Call>
    void callListeners (Call&& call);
    /** The connection's lock, which also guards the values and listeners. */
    juce::CriticalSection& getLock() const;

    Database& database;
    const juce::String table;
    const juce::int64 id;
    juce::NamedValueSet values;
    std::vector<Listener*> listeners;
    std::atomic<int> referenceCount { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DatabaseItem)
};

} // namespace samples
