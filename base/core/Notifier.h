#pragma once

#include "base/core/Notification.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace core
{

/** The listener list of an observable subject, normally one of its base classes.

    Listeners may add or remove listeners, and start further notifications, from inside a listener
    call. While a notification runs, additions and removals wait; when the outermost notification
    ends, the removals are carried out, then the additions. So a listener added during a notification
    first hears the next one, and one removed during it hears nothing more from it (and may be
    destroyed straight away).

    Listeners are not owned: each removes itself before it is destroyed. Used by one thread at a time,
    the subject's. */
template <typename Subject, typename Listener, typename NotificationBase = Notification<Subject, Listener>>
class Notifier
{
public:
    Notifier() = default;

    /** A copied subject starts with no listeners and nothing pending. */
    Notifier (const Notifier&) noexcept {}

    /** Each subject keeps its own listeners. */
    Notifier& operator= (const Notifier&) noexcept { return *this; }

    /** Calls neither the hooks nor any listener. */
    virtual ~Notifier() = default;

    /** Registers the listener at the end, or at the front, unless it is registered already; then calls
        listenerAdded, in either case. During a notification this waits until the outermost one ends. */
    void addListener (Listener* listener, bool atFront = false)
    {
        if (depth < 1)
            addNow (listener, atFront);
        else
            deferAddition (listener, atFront);
    }

    /** Unregisters the listener, if registered; then calls listenerRemoved, in either case.
        During a notification the listener is skipped at once and unregistered when the outermost one ends. */
    void removeListener (Listener* listener)
    {
        if (depth < 1)
            removeNow (listener);
        else
            deferRemoval (listener);
    }

    /** Applies the notification to every registered listener in order, passing the subject. */
    void notify (Subject* subject, NotificationBase& notification)
    {
        ++depth;

        // The list keeps its length while notifying; only the pending lists change.
        for (size_t i = 0; i < listeners.size(); ++i)
        {
            auto* listener = listeners[i];

            if (listener != nullptr && ! contains (pendingRemovals, listener))
                notification.apply (subject, listener);
        }

        if (--depth > 0)
            return;

        applyPendingChanges();
    }

    /** The registered listeners in order; additions and removals still pending are not applied. */
    const std::vector<Listener*>& getListeners() const noexcept { return listeners; }

    /** True while a notification runs. */
    bool isNotifying() const noexcept { return depth > 0; }

protected:
    virtual void listenerAdded (Listener*) {}
    virtual void listenerRemoved (Listener*) {}

private:
    struct Addition
    {
        Listener* listener;
        bool atFront;
    };

    int depth = 0;
    std::vector<Listener*> listeners;
    std::vector<Addition> pendingAdditions;
    std::vector<Listener*> pendingRemovals;

    static bool contains (const std::vector<Listener*>& list, Listener* listener)
    {
        return std::find (list.begin(), list.end(), listener) != list.end();
    }

    auto findPendingAddition (Listener* listener)
    {
        return std::find_if (pendingAdditions.begin(), pendingAdditions.end(),
                             [listener] (const Addition& a) { return a.listener == listener; });
    }

    void addNow (Listener* listener, bool atFront)
    {
        if (! contains (listeners, listener))
            listeners.insert (atFront ? listeners.begin() : listeners.end(), listener);

        listenerAdded (listener);
    }

    void removeNow (Listener* listener)
    {
        const auto found = std::find (listeners.begin(), listeners.end(), listener);

        if (found != listeners.end())
            listeners.erase (found);

        listenerRemoved (listener);
    }

    void deferAddition (Listener* listener, bool atFront)
    {
        if (findPendingAddition (listener) != pendingAdditions.end())
            return;

        // A front addition goes first among the pending ones and lands at the front of the list.
        pendingAdditions.insert (atFront ? pendingAdditions.begin() : pendingAdditions.end(), { listener, atFront });
    }

    void deferRemoval (Listener* listener)
    {
        const auto added = findPendingAddition (listener);

        if (added != pendingAdditions.end())
            pendingAdditions.erase (added);

        if (! contains (pendingRemovals, listener))
            pendingRemovals.push_back (listener);
    }

    void applyPendingChanges()
    {
        // Each change leaves its pending list before its hook runs: a hook may add, remove or notify
        // again, and a notification it starts must still skip the removals not yet carried out.
        while (! pendingRemovals.empty())
        {
            auto* listener = pendingRemovals.front();
            pendingRemovals.erase (pendingRemovals.begin());
            removeNow (listener);
        }

        while (! pendingAdditions.empty())
        {
            const auto addition = pendingAdditions.front();
            pendingAdditions.erase (pendingAdditions.begin());
            addNow (addition.listener, addition.atFront);
        }
    }

    JUCE_LEAK_DETECTOR (Notifier)
};

} // namespace core
