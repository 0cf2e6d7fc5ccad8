#include "samples/CollectionGenericElement.h"

namespace samples
{

namespace collection_generic_element_cpp
{
juce::CriticalSection& lockWithoutItem()
{
    static juce::CriticalSection lock;
    return lock;
}

bool isMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}
} // namespace collection_generic_element_cpp

CollectionGenericElement::CollectionGenericElement (Database::ItemPtr itemToUse)
    : item (std::move (itemToUse)),
      owner (std::this_thread::get_id()),
      ownedByMessageThread (collection_generic_element_cpp::isMessageThread())
{
}

CollectionGenericElement::~CollectionGenericElement()
{
    // Row classes detach first; this catches an element destroyed as the base alone.
    detach();
}

void CollectionGenericElement::attach()
{
    if (item == nullptr || attached)
        return;
    attached = true;
    item->addListener (this);
    reload();
}

void CollectionGenericElement::detach()
{
    flushPendingSave();
    stopTimer();
    if (item != nullptr && attached)
    {
        attached = false;
        item->removeListener (this);
    }
    // No notification can come any more: drop one waiting for the message thread.
    cancelPendingUpdate();
}

juce::CriticalSection& CollectionGenericElement::listenerLock() const
{
    if (item != nullptr)
        if (auto* connection = item->getDatabase().getConnection())
            return connection->getLock();
    return collection_generic_element_cpp::lockWithoutItem();
}

bool CollectionGenericElement::handOver()
{
    if (std::this_thread::get_id() == owner)
        return false;
    // The members belong to the owner's thread: the message loop brings the change there; any
    // other owner takes it in when it asks.
    if (ownedByMessageThread)
        triggerAsyncUpdate();
    return true;
}

void CollectionGenericElement::handleAsyncUpdate()
{
    takeInChanges();
}

void CollectionGenericElement::takeInChanges()
{
    if (changePending.exchange (false))
        reload();
    if (deletionPending.exchange (false))
        tellDeleted();
}

void CollectionGenericElement::databaseItemChanged (Database::ItemPtr)
{
    changePending = true;
    if (! handOver() && changePending.exchange (false))
        reload();
}

void CollectionGenericElement::databaseItemDeleted (Database::ItemPtr)
{
    deletionPending = true;
    if (! handOver() && deletionPending.exchange (false))
        tellDeleted();
}

void CollectionGenericElement::reload()
{
    const juce::ScopedLock sl (listenerLock());
    // Edits not yet written would be overwritten by the row's values: they are written first
    // (only the columns they changed, so the other writer's values stay).
    if (isTimerRunning() || saveFailed)
        savePendingChanges();

    id = item->getId();
    loadedValues = item->getValues();
    loadFromItem();
    for (int i = (int) listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, (int) listeners.size() - 1);
        if (i < 0)
            break;
        listeners[(std::size_t) i]->elementChanged (this);
    }
}

void CollectionGenericElement::tellDeleted()
{
    const juce::ScopedLock sl (listenerLock());
    for (int i = (int) listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, (int) listeners.size() - 1);
        if (i < 0)
            break;
        listeners[(std::size_t) i]->elementDeleted (this);
    }
}

juce::String CollectionGenericElement::getDescription() const
{
    if (item == nullptr)
        return {};
    return item->getTable() + "|" + juce::String (item->getId());
}

void CollectionGenericElement::remove()
{
    removeRow();
}

bool CollectionGenericElement::removeRow()
{
    auto* database = getDatabase();
    return database != nullptr && database->deleteWhere (item->getTable(), { { "id", item->getId() } });
}

juce::int64 CollectionGenericElement::duplicate (const juce::NamedValueSet&)
{
    return -1;
}

void CollectionGenericElement::addListener (Listener* listener)
{
    const juce::ScopedLock sl (listenerLock());
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void CollectionGenericElement::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (listenerLock());
    auto found = std::find (listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase (found);
}

void CollectionGenericElement::scheduleSave (int milliseconds)
{
    startTimer (milliseconds < 0 ? defaultSaveDelayMs : milliseconds);
}

bool CollectionGenericElement::savePendingChanges()
{
    // Nothing waits while the save runs: the reload its own change causes takes the row as it is.
    stopTimer();
    saveFailed = false;
    const bool saved = save();
    saveFailed = ! saved;
    if (! saved)
        if (auto* logger = juce::Logger::getCurrentLogger())
            logger->writeToLog ("sample library: could not save " + getDescription() + "; will retry");
    return saved;
}

void CollectionGenericElement::flushPendingSave()
{
    if (isTimerRunning() || saveFailed)
        savePendingChanges();
}

void CollectionGenericElement::timerCallback()
{
    savePendingChanges();
}

Database* CollectionGenericElement::getDatabase() const
{
    return item != nullptr ? &item->getDatabase() : nullptr;
}

bool CollectionGenericElement::updateRow (const juce::NamedValueSet& values)
{
    if (item == nullptr)
        return false;

    // Only what this element changed: a column it merely read (a text SQLite held as bytes that
    // are no UTF-8, a value another writer set meanwhile) is left as the row has it.
    juce::NamedValueSet changes;
    for (const auto& entry : values)
    {
        const auto* loaded = loadedValues.getVarPointer (entry.name);
        if (loaded == nullptr || ! (*loaded == entry.value && entry.value == *loaded))
            changes.set (entry.name, entry.value);
    }
    // With nothing changed the row is still touched: listeners count on hearing of every save.
    if (changes.isEmpty())
        changes.set ("id", item->getId());
    return item->getDatabase().update (item->getTable(), changes, { { "id", item->getId() } });
}

juce::int64 CollectionGenericElement::insertCopy (juce::NamedValueSet values, const juce::NamedValueSet& overrides)
{
    if (item == nullptr)
        return -1;
    for (const auto& entry : overrides)
        values.set (entry.name, entry.value);
    return item->getDatabase().insertOrFail (item->getTable(), values);
}

juce::String CollectionGenericElement::textOf (const juce::NamedValueSet& values, const char* key)
{
    if (const auto* value = values.getVarPointer (key))
        return value->toString();
    return {};
}

juce::int64 CollectionGenericElement::int64Of (const juce::NamedValueSet& values, const char* key, juce::int64 absent)
{
    if (const auto* value = values.getVarPointer (key))
        return (juce::int64) *value;
    return absent;
}

double CollectionGenericElement::realOf (const juce::NamedValueSet& values, const char* key)
{
    if (const auto* value = values.getVarPointer (key))
        return (double) *value;
    return 0.0;
}

} // namespace samples
