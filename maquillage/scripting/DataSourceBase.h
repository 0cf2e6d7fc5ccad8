#pragma once

#include "base/core/Notifier.h"
#include "base/vice/MessageListener.h"
#include "maquillage/scripting/DataSourceListener.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace maquillage
{

/** A list published to the skin under a "data://" URI: fonts, effect names, devices, a script's
    list. Widgets bind to it by URI, show its entries (each a property set whose main text is
    "default"), select entries and follow its changes.

    The listener list belongs to the message thread: listeners are added and removed there, and the
    change notifications, posted from any thread, are delivered there, never merged, in posting
    order. Destroy a source on the message thread, never from inside one of its own notifications:
    its listeners hear dataSourceDeleted and its undelivered notifications are dropped. */
class DataSourceBase : private core::Notifier<DataSourceBase, DataSourceListener>,
                       public vice::MessageListener
{
public:
    /** A set of entry indexes with its own lock; take the lock to walk it. */
    using Selection = juce::SortedSet<int, juce::CriticalSection>;

    explicit DataSourceBase (const juce::String& uri);
    ~DataSourceBase() override;

    /** The identity of the source in the registry; never changes. Any thread. */
    virtual juce::String getUri() const { return uri; }

    /** The title of this source's own entry inside a composite source (a section header). */
    virtual void setHeaderTitle (const juce::String& title) = 0;
    /** This source's own entry inside a composite: a separator "---" or ">>>" and its title. */
    virtual const juce::PropertySet& getHeaderProperties() const = 0;

    /** Removes every entry and the selection; posts nothing. */
    virtual void clear() = 0;
    virtual int getNumItems() const = 0;
    /** A copy of the entry's properties. */
    virtual juce::PropertySet getItem (int index) const = 0;
    /** The entry's properties themselves, to edit in place; the index must be valid. Editing posts
        nothing: the editor posts what it wants. Message thread only. */
    virtual juce::PropertySet* getItemProperties (int index) = 0;
    /** The value of one property of an entry; empty for a missing entry or property. */
    virtual juce::String getStringAt (int index, const juce::String& key) const = 0;
    /** The entry's properties for reading; the index must be valid. Message thread only. */
    virtual const juce::PropertySet* getItemPropertiesConst (int index) const = 0;
    /** Whether an entry's main text equals the text. */
    virtual bool containsString (const juce::String& text) const = 0;
    virtual int indexOfString (const juce::String& text) const = 0;

    virtual bool isMultipleSelection() const = 0;
    /** Selects or deselects an entry; true when the selection changed. */
    virtual bool setSelected (int index, bool selected, bool notify) = 0;
    virtual bool isSelected (int index) const = 0;
    /** The lowest selected index, or -1. */
    virtual int getFirstSelectedIndex() const = 0;
    virtual const Selection& getSelection() = 0;
    /** Selects or deselects the first entry whose property key equals the value; false when none does. */
    virtual bool selectWhere (const juce::String& key, const juce::String& value, bool selected, bool notify) = 0;
    virtual int indexOfItemWith (const juce::String& key, const juce::String& value) const = 0;

    virtual void makeAllAvailable() = 0;
    virtual void setAvailable (int index, bool available) = 0;
    virtual bool isAvailable (int index) const = 0;

    /** Whether the registry saves this source's state in the settings and restores it. */
    virtual void setSelectionSaved (bool shouldBeSaved) = 0;
    virtual bool isSelectionSaved() const = 0;
    /** Reads a state text made by createStateText. */
    virtual void restoreState (const juce::String& stateText) = 0;
    /** The behaviours, the selection and the entries as an XML text; empty when the source keeps no state. */
    virtual juce::String createStateText (bool userEditableItemsOnly, bool wrapInCData) = 0;

    /** Attaches the listener (once) and makes this its source; with notifyNow it gets
        dataSourceChanged at once, on the caller's thread. During a notification it joins when the
        outermost one ends. Message thread only. */
    void addListener (DataSourceListener* listener, bool notifyNow);

    /** Detaches the listener and clears its source; during a notification it hears nothing more
        from it. Message thread only. */
    void removeListener (DataSourceListener* listener);
    void removeAllListeners();

    /** Takes the listener out of this source's list but leaves its source pointer: the registry
        hands the listeners of a placeholder over to the real source this way. Message thread only. */
    void detachForHandOver (DataSourceListener* listener);

    /** The attached listeners, in order. Message thread only. */
    using Notifier::getListeners;
    using Notifier::isNotifying;

    // Any thread: each posts one notification to the message thread.
    void postChangedMessage();
    void postSelectionChangedMessage();
    void postAvailabilityChangedMessage();
    void postItemRemovedMessage (int index);

    // vice::MessageListener
    void handleMessage (const vice::MessageListener::Message& message) override;

protected:
    /** Tells the listeners dataSourceDeleted and detaches them, once. A concrete source calls it
        first in its destructor, so that listeners looking at it then still find its entries; the
        base destructor calls it for sources that do not. */
    void announceDeletion();

    /** Runs the change now on the message thread (or when no message loop exists); from any other
        thread posts it, to run there in posting order. Entries change only on the message thread,
        so a widget reading them between notifications never sees them move under it. */
    void applyOnMessageThread (std::function<void()> change);

private:
    void post (int kind, int index);

    const juce::String uri;
    bool deletionAnnounced = false;

    JUCE_DECLARE_NON_COPYABLE (DataSourceBase)
};

} // namespace maquillage
