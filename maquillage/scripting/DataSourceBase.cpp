/*
 * Carries a source's notifications from any thread to its listeners. Each post packs a kind and an
 * index into a DataSourceMessage and queues it; handleMessage later turns the kind back into one
 * listener callback. Entry changes requested off the message thread travel through the same queue,
 * so they keep their place among the notifications. Adding and removing a listener also updates
 * its source pointer; only the hand-over leaves that pointer alone.
 */
#include "maquillage/scripting/DataSourceBase.h"

#include "maquillage/scripting/DataSourceMessage.h"

namespace maquillage
{

namespace DataSourceBaseNotifications
{

using Changed = core::NullaryNotification<DataSourceBase, DataSourceListener, &DataSourceListener::dataSourceChanged>;
using SelectionChanged = core::NullaryNotification<DataSourceBase, DataSourceListener, &DataSourceListener::selectionChanged>;
using AvailabilityChanged = core::NullaryNotification<DataSourceBase, DataSourceListener, &DataSourceListener::availabilityChanged>;
using ItemRemoved = core::UnaryNotification<DataSourceBase, DataSourceListener, int, &DataSourceListener::itemRemoved>;
using Deleted = core::NullaryNotification<DataSourceBase, DataSourceListener, &DataSourceListener::dataSourceDeleted>;

} // namespace DataSourceBaseNotifications

DataSourceBase::DataSourceBase (const juce::String& sourceUri) : uri (sourceUri)
{
}

DataSourceBase::~DataSourceBase()
{
    // Does nothing if a derived destructor has announced already. Otherwise the derived part is
    // gone by now, so listeners told from here can't ask for entries.
    announceDeletion();
    // The vice::MessageListener base withdraws the notifications still queued.
}

void DataSourceBase::announceDeletion()
{
    if (deletionAnnounced)
        return;

    // Set before notifying, so a second call returns at once.
    deletionAnnounced = true;

    // Not from inside one of its own notifications: the removals below would then stay pending.
    jassert (! isNotifying());

    DataSourceBaseNotifications::Deleted deleted;
    notify (this, deleted);
    // Clears each listener's source pointer, which would otherwise dangle once this object is
    // gone.
    removeAllListeners();
}

void DataSourceBase::addListener (DataSourceListener* listener, bool notifyNow)
{
    if (listener == nullptr)
        return;

    Notifier::addListener (listener);
    listener->setSource (this);

    // The source pointer is already set, so getSource answers this source inside the callback.
    if (notifyNow)
        listener->dataSourceChanged (this);
}

void DataSourceBase::removeListener (DataSourceListener* listener)
{
    if (listener == nullptr)
        return;

    Notifier::removeListener (listener);
    listener->setSource (nullptr);
}

void DataSourceBase::removeAllListeners()
{
    // A copy: during a notification the removals stay pending and the list keeps its length.
    const auto attached = getListeners();

    for (auto* listener : attached)
        removeListener (listener);
}

void DataSourceBase::detachForHandOver (DataSourceListener* listener)
{
    Notifier::removeListener (listener);
}

void DataSourceBase::postChangedMessage() { post (DataSourceMessage::changed, 0); }
void DataSourceBase::postSelectionChangedMessage() { post (DataSourceMessage::selectionChanged, 0); }
void DataSourceBase::postAvailabilityChangedMessage() { post (DataSourceMessage::availabilityChanged, 0); }
void DataSourceBase::postItemRemovedMessage (int index) { post (DataSourceMessage::itemRemoved, index); }

void DataSourceBase::post (int kind, int index)
{
    postMessage (this, new DataSourceMessage (kind, index));
}

void DataSourceBase::applyOnMessageThread (std::function<void()> change)
{
    // On the message thread the change runs before this call returns, ahead of changes still
    // queued from other threads.
    if (isOffMessageThread())
        postMessage (this, new DataSourceMessage (std::move (change)));
    else
        change();
}

void DataSourceBase::handleMessage (const vice::MessageListener::Message& message)
{
    using namespace DataSourceBaseNotifications;

    const auto* sourceMessage = dynamic_cast<const DataSourceMessage*> (&message);

    if (sourceMessage == nullptr)
        return;

    switch (sourceMessage->getKind())
    {
        case DataSourceMessage::changed: { Changed n; notify (this, n); break; }
        case DataSourceMessage::selectionChanged: { SelectionChanged n; notify (this, n); break; }
        case DataSourceMessage::availabilityChanged: { AvailabilityChanged n; notify (this, n); break; }
        // postItemRemovedMessage (3) ends here as itemRemoved (this, 3). The index dates from
        // posting, so the list may have changed since.
        case DataSourceMessage::itemRemoved: { ItemRemoved n (sourceMessage->getIndex()); notify (this, n); break; }
        case DataSourceMessage::postedChange: sourceMessage->change(); break;
        default: break;
    }
}

} // namespace maquillage
