/*
 * Keeps a copy of one row in step with the table by listening to that row from construction to
 * destruction. A change makes the item read itself again through Database::getItem before its
 * listeners hear of it. The retain and release pair lets a notifier hold the item while it makes
 * those calls.
 */
#include "samples/DatabaseItem.h"

namespace samples
{

Database::DatabaseItem::DatabaseItem (Database& db, const juce::String& tableName, juce::int64 rowId)
    : database (db), table (tableName), id (rowId)
{
    database.addRowListener (table, id, this);
}

Database::DatabaseItem::~DatabaseItem()
{
    database.removeRowListener (table, id, this);
}

juce::NamedValueSet Database::DatabaseItem::getValues() const
{
    const juce::ScopedLock sl (getLock());
    return values;
}

juce::var Database::DatabaseItem::getValue (const juce::Identifier& column) const
{
    // Copies the whole set for one value; to read several columns as of one moment, call getValues
    // once.
    return getValues()[column];
}

void Database::DatabaseItem::setValues (const juce::NamedValueSet& newValues)
{
    // Merges: columns absent from newValues keep their value, and no listener is told.
    const juce::ScopedLock sl (getLock());
    for (const auto& entry : newValues)
        values.set (entry.name, entry.value);
}

juce::CriticalSection& Database::DatabaseItem::getLock() const
{
    static juce::CriticalSection withoutConnection;
    auto* connection = database.getConnection();
    return connection != nullptr ? connection->getLock() : withoutConnection;
}

void Database::DatabaseItem::addListener (Listener* listener)
{
    const juce::ScopedLock sl (getLock());
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void Database::DatabaseItem::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (getLock());
    auto found = std::find (listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase (found);
}

template <typename Call>
void Database::DatabaseItem::callListeners (Call&& call)
{
    // Backwards and clamped, so a listener may remove itself or others: if the third of three
    // removes itself and the second, i drops from 1 to 0 and the first is still called.
    for (int i = (int) listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, (int) listeners.size() - 1);
        if (i < 0)
            break;
        call (listeners[(std::size_t) i]);
    }
}

void Database::DatabaseItem::rowUpdated (int, const juce::String&, const juce::String&, juce::int64)
{
    // Holds the item, so a listener that drops the last other reference cannot delete it during
    // the loop.
    Ptr self (this);
    database.getItem (table, id, self);
    callListeners ([&] (Listener* listener) { listener->databaseItemChanged (self); });
}

void Database::DatabaseItem::rowDeleted (int, const juce::String&, const juce::String&, juce::int64)
{
    Ptr self (this);
    callListeners ([&] (Listener* listener) { listener->databaseItemDeleted (self); });
}

bool Database::DatabaseItem::retainForNotification()
{
    // An item whose last reference is gone is being destroyed on another thread: leave it be.
    auto count = referenceCount.load();
    // A failed exchange reloads count, so a count that has fallen to 0 ends the loop instead of
    // being raised again.
    while (count > 0)
        if (referenceCount.compare_exchange_weak (count, count + 1))
            return true;
    return false;
}

void Database::DatabaseItem::releaseAfterNotification()
{
    if (decReferenceCountWithoutDeleting())
        delete this;
}

} // namespace samples
