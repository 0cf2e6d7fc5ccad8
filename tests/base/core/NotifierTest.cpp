/*
 * Checks core::Notifier, which calls registered listeners in order and lets them add and remove
 * listeners while a notification runs. A Subject sends notifications, RecordingListeners and the
 * Subject's own hooks write what happens into one shared Log, and each test compares the entries
 * taken from it. During a notification a removed listener is skipped at once, but the list changes
 * and their hooks wait until the outermost notification has ended. Scene supplies the usual set of
 * listeners, and tests plant callbacks in them to make changes in mid-notification.
 */
#include "base/core/Notifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace notifier_test
{

class Subject;
using Entries = std::vector<std::string>;

class Listener
{
public:
    virtual ~Listener() = default;
    virtual void changed (Subject*) = 0;
    virtual void moved (Subject*, int) = 0;
    virtual void renamed (Subject*, const juce::String&, int) = 0;
};

using Changed = core::NullaryNotification<Subject, Listener, &Listener::changed>;
using Moved = core::UnaryNotification<Subject, Listener, int, &Listener::moved>;
using Renamed = core::BinaryNotification<Subject, Listener, const juce::String&, int, &Listener::renamed>;

/** Everything that happens, in order; listeners are named so that the log never touches a listener. */
class Log
{
public:
    void name (Listener* listener, const std::string& listenerName) { names[listener] = listenerName; }
    // Looks the name up by pointer value alone, so a listener that has already been destroyed can
    // still be logged.
    void add (Listener* listener, const std::string& what) { entries.push_back (names[listener] + ":" + what); }

    // Empties the log as it returns it, so each check sees just what happened since the previous
    // take.
    std::vector<std::string> take() { return std::exchange (entries, {}); }

private:
    // Gives the null listener a name, as NullEntryIsSkipped registers one and its hook call is
    // logged.
    std::map<Listener*, std::string> names { { nullptr, "null" } };
    std::vector<std::string> entries;
};

class Subject : public core::Notifier<Subject, Listener>
{
public:
    explicit Subject (Log& logToUse) : log (logToUse) {}

    void sendChanged()
    {
        // The notification object carries the arguments and the method to call; notify passes it
        // along the listeners.
        Changed notification;
        notify (this, notification);
    }

    void sendMoved (int distance)
    {
        Moved notification (distance);
        notify (this, notification);
    }

    // Lets a test act from inside the removal hook, for example by starting another notification
    // there.
    std::function<void (Listener*)> onRemoved;

private:
    Log& log;

    void listenerAdded (Listener* listener) override { log.add (listener, "added"); }

    void listenerRemoved (Listener* listener) override
    {
        // Logged before the callback runs, so entries the callback causes come after this one.
        log.add (listener, "removed");

        if (onRemoved)
            onRemoved (listener);
    }
};

class RecordingListener : public Listener
{
public:
    RecordingListener (Log& logToUse, const std::string& name) : log (logToUse) { log.name (this, name); }

    void changed (Subject* subject) override
    {
        // The call is logged first, so a nested notification started by onChanged shows up behind
        // it.
        log.add (this, "changed");

        if (onChanged)
            onChanged (subject);
    }

    void moved (Subject* subject, int distance) override
    {
        log.add (this, "moved " + std::to_string (distance));

        if (onMoved)
            onMoved (subject);
    }

    void renamed (Subject*, const juce::String& name, int serial) override
    {
        log.add (this, "renamed " + name.toStdString() + " " + std::to_string (serial));
    }

    std::function<void (Subject*)> onChanged, onMoved;

private:
    Log& log;
};

/** A subject with listeners a, b and c registered in that order, and d not registered. */
struct Scene
{
    // Declared first because the subject and the listeners keep references to it; it is thus also
    // destroyed last.
    Log log;
    Subject subject { log };
    RecordingListener a { log, "a" }, b { log, "b" }, c { log, "c" }, d { log, "d" };

    Scene()
    {
        for (auto* listener : { &a, &b, &c })
            subject.addListener (listener);

        // Drops the three "added" entries, so that a test starts with an empty log.
        log.take();
    }

    Entries changedOrder()
    {
        subject.sendChanged();
        return log.take();
    }
};

// Inherits Scene so that test bodies reach its members directly, while Scene stays a plain struct
// that a test can also create for itself.
class NotifierTest : public testing::Test, public Scene
{
};

} // namespace notifier_test

using notifier_test::Entries;
using notifier_test::NotifierTest;

TEST_F (NotifierTest, CallsListenersInOrderOfRegistration)
{
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed" }));
}

TEST_F (NotifierTest, AddingTwiceWhileIdleKeepsOneEntryAndCallsTheHookTwice)
{
    subject.addListener (&d);
    subject.addListener (&d);
    // The front flag affects new entries only: a is registered, so the hook runs but a keeps its
    // place.
    subject.addListener (&a, true); // already registered: not moved to the front

    EXPECT_EQ (log.take(), (Entries { "d:added", "d:added", "a:added" }));
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed", "d:changed" }));
}

TEST_F (NotifierTest, AddingAtTheFrontWhileIdle)
{
    subject.addListener (&d, true);
    log.take();

    EXPECT_EQ (changedOrder(), (Entries { "d:changed", "a:changed", "b:changed", "c:changed" }));
}

TEST_F (NotifierTest, RemovingAnUnregisteredListenerOnlyCallsTheHook)
{
    subject.removeListener (&d);
    EXPECT_EQ (log.take(), (Entries { "d:removed" }));

    subject.removeListener (&b);
    EXPECT_EQ (log.take(), (Entries { "b:removed" }));
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "c:changed" }));
}

TEST_F (NotifierTest, ListenerRemovedDuringANotificationIsNotCalledAndMayBeDestroyed)
{
    auto doomed = std::make_unique<notifier_test::RecordingListener> (log, "doomed");
    subject.addListener (doomed.get());
    // Removing c and adding it again puts it behind doomed, so the walk has to go on past the
    // skipped entry.
    subject.removeListener (&c);
    subject.addListener (&c);
    log.take();

    // Order is now a, b, doomed, c; a removes doomed (not called yet) and destroys it.
    a.onChanged = [&] (notifier_test::Subject* s)
    {
        // The removal must come before the destruction, since it is what keeps the running
        // notification from calling doomed.
        s->removeListener (doomed.get());
        doomed.reset();
    };

    // The hook for doomed runs after the walk, when the object is gone, so a hook may not
    // dereference the pointer it gets.
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed", "doomed:removed" }));
    // Left in place, the callback would call removeListener again, now with the null pointer that
    // doomed holds.
    a.onChanged = nullptr;
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed" }));
}

TEST_F (NotifierTest, ListenerAddedDuringANotificationHearsTheNextOneAfterTheOthers)
{
    a.onChanged = [&] (notifier_test::Subject* s) { s->addListener (&d); };

    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed", "d:added" }));
    // Otherwise a would add d once more and a further "d:added" would end up in the log.
    a.onChanged = nullptr;
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed", "d:changed" }));
}

TEST_F (NotifierTest, DeferredChangesTable)
{
    using Change = std::function<void (notifier_test::Scene&, notifier_test::Subject*)>;

    // firstNotification holds the calls and the deferred hooks of the notification in which the
    // change is made; nextNotification shows the list that results.
    struct Case
    {
        const char* what;
        Change duringFirstCall;
        Entries firstNotification, nextNotification;
    };

    // Adding and then removing d leaves just the removal hook, whereas removing and then adding a
    // runs both hooks and moves a to the end. In the last row b is already registered, so its
    // front addition puts its hook ahead of d's but leaves its place in the list alone.
    const Case cases[] = {
        { "added and removed again: never registered, never called",
          [] (notifier_test::Scene& t, notifier_test::Subject* s) { s->addListener (&t.d); s->removeListener (&t.d); },
          { "a:changed", "b:changed", "c:changed", "d:removed" },
          { "a:changed", "b:changed", "c:changed" } },

        { "removes and re-adds itself: registered once, at the end",
          [] (notifier_test::Scene& t, notifier_test::Subject* s) { s->removeListener (&t.a); s->addListener (&t.a); },
          { "a:changed", "b:changed", "c:changed", "a:removed", "a:added" },
          { "b:changed", "c:changed", "a:changed" } },

        { "the same addition twice is made once",
          [] (notifier_test::Scene& t, notifier_test::Subject* s) { s->addListener (&t.d); s->addListener (&t.d); },
          { "a:changed", "b:changed", "c:changed", "d:added" },
          { "a:changed", "b:changed", "c:changed", "d:changed" } },

        { "the same removal twice is made once",
          [] (notifier_test::Scene& t, notifier_test::Subject* s) { s->removeListener (&t.c); s->removeListener (&t.c); },
          { "a:changed", "b:changed", "c:removed" },
          { "a:changed", "b:changed" } },

        { "removals are carried out before additions",
          [] (notifier_test::Scene& t, notifier_test::Subject* s) { s->addListener (&t.d); s->removeListener (&t.b); },
          { "a:changed", "c:changed", "b:removed", "d:added" },
          { "a:changed", "c:changed", "d:changed" } },

        { "an addition at the front lands at the front",
          [] (notifier_test::Scene& t, notifier_test::Subject* s) { s->addListener (&t.d); s->addListener (&t.b, true); },
          { "a:changed", "b:changed", "c:changed", "b:added", "d:added" },
          { "a:changed", "b:changed", "c:changed", "d:changed" } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        // A fresh scene for each case, as the changes of the previous one would alter the order.
        notifier_test::Scene t;
        bool done = false;

        t.a.onChanged = [&] (notifier_test::Subject* s)
        {
            // The listener a is called in both notifications, but the change may be made in the
            // first one only.
            if (! std::exchange (done, true))
                testCase.duringFirstCall (t, s);
        };

        EXPECT_EQ (t.changedOrder(), testCase.firstNotification);
        EXPECT_EQ (t.changedOrder(), testCase.nextNotification);
    }
}

TEST_F (NotifierTest, DeferredFrontAdditionOfANewListener)
{
    a.onChanged = [&] (notifier_test::Subject* s) { s->addListener (&d, true); };
    // Even at the front d misses the running notification, and its hook comes after the last call.
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed", "d:added" }));

    a.onChanged = nullptr;
    EXPECT_EQ (changedOrder(), (Entries { "d:changed", "a:changed", "b:changed", "c:changed" }));
}

TEST_F (NotifierTest, NestedNotificationRunsCompletelyAndPendingChangesWaitForTheOutermost)
{
    bool nested = false;

    a.onChanged = [&] (notifier_test::Subject* s)
    {
        if (! std::exchange (nested, true))
            s->sendMoved (1);
    };

    b.onMoved = [&] (notifier_test::Subject* s)
    {
        // Made inside the inner notification, this removal silences c there and in the outer one
        // as well, though its hook waits for the end of the outer one. Hence no "c:moved 1" and no
        // "c:changed" in the expected entries.
        s->removeListener (&c);
        s->addListener (&d);
    };

    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "a:moved 1", "b:moved 1", "b:changed",
                                          "c:removed", "d:added" }));
}

TEST_F (NotifierTest, HookStartingANotificationStillSkipsRemovalsNotYetCarriedOut)
{
    auto doomed = std::make_unique<notifier_test::RecordingListener> (log, "doomed");
    subject.addListener (doomed.get());
    log.take();

    a.onChanged = [&] (notifier_test::Subject* s)
    {
        s->removeListener (&b);
        s->removeListener (doomed.get());
        // From here on a call to doomed would touch a destroyed object, so the notification sent
        // from the hook must skip it too.
        doomed.reset();
    };

    bool notifiedFromHook = false;

    subject.onRemoved = [&] (notifier_test::Listener* removed)
    {
        // Fires on b's removal, while that of doomed is still pending: a and c hear "moved 2", and
        // "doomed:removed" follows after that.
        if (removed == &b && ! std::exchange (notifiedFromHook, true))
            subject.sendMoved (2);
    };

    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "c:changed", "b:removed", "a:moved 2", "c:moved 2",
                                          "doomed:removed" }));
}

TEST_F (NotifierTest, NullEntryIsSkipped)
{
    // Put at the front, so the walk meets the null entry before any real listener and must still
    // reach the others.
    subject.addListener (nullptr, true);
    EXPECT_EQ (log.take(), (Entries { "null:added" }));
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed" }));
}

TEST_F (NotifierTest, ArgumentsAreCopiedOnceAndSharedByEveryListener)
{
    juce::String name ("first");
    notifier_test::Renamed renamed (name, 7);
    // Changed after the notification was built but before it is sent. Listeners must still get
    // "first", although the argument type is a reference.
    name = "second";

    subject.notify (&subject, renamed);
    EXPECT_EQ (log.take(), (Entries { "a:renamed first 7", "b:renamed first 7", "c:renamed first 7" }));

    subject.sendMoved (-3);
    EXPECT_EQ (log.take(), (Entries { "a:moved -3", "b:moved -3", "c:moved -3" }));
}

TEST_F (NotifierTest, CopiedSubjectStartsWithoutListeners)
{
    // The copy writes to the same log, so any listener carried over would show up there.
    notifier_test::Subject copy (subject);
    copy.sendChanged();
    EXPECT_EQ (log.take(), Entries {});

    copy.addListener (&d);
    // Goes through the base class because Subject holds a reference member and so has no
    // assignment of its own.
    static_cast<core::Notifier<notifier_test::Subject, notifier_test::Listener>&> (subject) = copy; // each keeps its own
    log.take();
    EXPECT_EQ (changedOrder(), (Entries { "a:changed", "b:changed", "c:changed" }));
}

TEST_F (NotifierTest, DestructionCallsNoHookAndNoListener)
{
    {
        notifier_test::Subject temporary (log);
        temporary.addListener (&a);
        temporary.addListener (&b);
        // Clears the two "added" entries, so whatever the log holds afterwards comes from the
        // destruction.
        log.take();
    }

    EXPECT_EQ (log.take(), Entries {});
}
