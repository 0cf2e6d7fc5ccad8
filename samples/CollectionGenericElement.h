#pragma once

#include "samples/DatabaseItem.h"

#include <juce_events/juce_events.h>

#include <cfloat>
#include <cmath>
#include <thread>

namespace samples
{

/** The base of every library row class: caches one row in typed members, follows every change of
    that row, tells its listeners, and writes its members back 5000 ms after the last edit, so a
    burst of edits costs one UPDATE; a save writes only the columns that differ from the row as the
    element last loaded it, and a change of the row made elsewhere while edits wait writes them
    first. A save that fails is reported and retried at the next save.

    Each row class calls attach() at the end of its constructor and detach() first in its
    destructor, so that a pending save runs while the class is still whole.

    An element belongs to the thread that made it, and only that thread touches it: changes of its
    row written by other threads reach an element of the message thread through the message loop,
    and an element of another thread (an import job, which saves with savePendingChanges, never
    with a delayed save) when that thread calls takeInChanges. */
class CollectionGenericElement : public Database::DatabaseItem::Listener,
                                 private juce::Timer,
                                 private juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void elementChanged (CollectionGenericElement*) = 0;
        virtual void elementDeleted (CollectionGenericElement*) = 0;
    };

    static constexpr int defaultSaveDelayMs = 5000;

    explicit CollectionGenericElement (Database::ItemPtr item);
    ~CollectionGenericElement() override;

    void databaseItemChanged (Database::ItemPtr) override;
    void databaseItemDeleted (Database::ItemPtr) override;
    /** Table + "|" + id; empty without an item. */
    virtual juce::String getDescription() const;
    /** Deletes the row. */
    virtual void remove();
    virtual Database::ItemPtr getItem() const { return item; }
    virtual bool save() { return false; }
    virtual void loadFromItem() {}
    virtual juce::int64 duplicate (const juce::NamedValueSet& overrides);

    juce::int64 getId() const { return id; }
    void addListener (Listener*);
    void removeListener (Listener*);

    /** (Re)starts the save countdown; -1 is the default delay. */
    void scheduleSave (int milliseconds = -1);
    bool savePendingChanges();
    /** Saves now when a save is pending or the last one failed. */
    void flushPendingSave();
    /** The last save failed; the next save writes the row again. */
    bool hasUnsavedChanges() const { return saveFailed; }
    bool isSavePending() const { return isTimerRunning(); }
    /** On the element's own thread: takes in the changes of its row that other threads wrote. */
    void takeInChanges();

protected:
    void attach();
    void detach();

    /** The library the item lives in; null without an item. */
    Database* getDatabase() const;
    /** Deletes the row; false without an item or when the delete failed. */
    bool removeRow();
    /** update (table, the values that differ from the row as last loaded, {id}) on the item's
        database (only the id when nothing differs, so that the save is still heard); false
        without an item. */
    bool updateRow (const juce::NamedValueSet& values);
    /** values with each override set into it, then insertOrFail; -1 without an item. */
    juce::int64 insertCopy (juce::NamedValueSet values, const juce::NamedValueSet& overrides);

    template <typename T>
    bool assign (T& member, const T& value, bool saveLater)
    {
        if (member == value)
            return false;
        member = value;
        changed (saveLater);
        return true;
    }

    bool assignReal (double& member, double value, bool saveLater)
    {
        if (std::abs (member - value) <= DBL_EPSILON)
            return false;
        member = value;
        changed (saveLater);
        return true;
    }

    bool assignFloat (float& member, float value, bool saveLater)
    {
        if (member == value) // a NaN on either side counts as a change
            return false;
        member = value;
        changed (saveLater);
        return true;
    }

    static juce::String textOf (const juce::NamedValueSet&, const char* key);
    static juce::int64 int64Of (const juce::NamedValueSet&, const char* key, juce::int64 absent = 0);
    static int intOf (const juce::NamedValueSet& values, const char* key) { return (int) int64Of (values, key); }
    static double realOf (const juce::NamedValueSet&, const char* key);
    static bool boolOf (const juce::NamedValueSet& values, const char* key) { return int64Of (values, key) != 0; }

    /** After a setter assigned: starts the delayed save when asked. */
    void changed (bool saveLater)
    {
        if (saveLater)
            scheduleSave (-1);
    }

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    /** Notifications from another thread wait for the owner's (message) thread. */
    bool handOver();
    void reload();
    void tellDeleted();
    juce::CriticalSection& listenerLock() const;

    juce::int64 id = -1;
    Database::ItemPtr item;
    /** The row's values as this element last took them in. */
    juce::NamedValueSet loadedValues;
    std::vector<Listener*> listeners;
    bool attached = false;
    bool saveFailed = false;
    const std::thread::id owner;
    const bool ownedByMessageThread;
    std::atomic<bool> changePending { false }, deletionPending { false };

    JUCE_DECLARE_NON_COPYABLE (CollectionGenericElement)
};

} // namespace samples
