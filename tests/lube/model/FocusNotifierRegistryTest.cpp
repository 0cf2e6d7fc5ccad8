/*
 * Checks how the registry pairs listeners with focus notifiers by name. A listener subscribes
 * under a name, a notifier registers under a name, and the registry attaches the two whichever
 * comes first. The tests fire a notifier directly, then read the listener's counters, or ask find
 * and contains what is registered. They also pin down repeated, mismatched and unknown
 * registrations, and who keeps a notifier alive.
 */
#include "lube/model/FocusNotifierRegistry.h"

#include <gtest/gtest.h>

namespace focus_notifier_registry_test
{

// Counts calls and ignores which notifier made them, so a test that must tell notifiers apart
// gives each one its own listener.
struct CountingListener : public lube::FocusListener
{
    void focusEntered (lube::FocusNotifier*) override { ++entered; }
    void focusLeft (lube::FocusNotifier*) override    { ++left; }

    int entered = 0;
    int left = 0;
};

core::Ref<lube::FocusNotifier> makeNotifier()
{
    return core::Ref<lube::FocusNotifier> (new lube::FocusNotifier());
}

TEST (FocusNotifierRegistryTest, AListenerSubscribedFirstHearsTheNotifierRegisteredLater)
{
    lube::FocusNotifierRegistry registry;
    CountingListener listener;
    registry.addListener ("a", &listener);

    auto notifier = makeNotifier();
    registry.registerNotifier ("a", notifier);
    notifier->notifyFocusEntered();
    notifier->notifyFocusLeft();

    EXPECT_EQ (listener.entered, 1);
    EXPECT_EQ (listener.left, 1);
    EXPECT_TRUE (registry.contains ("a"));
    EXPECT_EQ (registry.find ("a"), notifier);
}

TEST (FocusNotifierRegistryTest, RegisteringTwiceAttachesOnce)
{
    lube::FocusNotifierRegistry registry;
    CountingListener listener;
    auto notifier = makeNotifier();
    registry.addListener ("a", &listener);
    registry.registerNotifier ("a", notifier);
    // The same pair again must not attach the listener a second time, or one focus event would
    // count as 2.
    registry.registerNotifier ("a", notifier);

    notifier->notifyFocusEntered();
    EXPECT_EQ (listener.entered, 1);

    registry.unregisterNotifier ("a", notifier);
    EXPECT_FALSE (registry.contains ("a"));
    // The local handle keeps the notifier usable after it leaves the registry, so firing it again
    // shows that the listener was really detached.
    notifier->notifyFocusEntered();
    EXPECT_EQ (listener.entered, 1);
}

TEST (FocusNotifierRegistryTest, UnregisteringAfterAnotherRemovalStillDetaches)
{
    lube::FocusNotifierRegistry registry;
    CountingListener a, b, c;
    core::Ref<lube::FocusNotifier> notifiers[] = { makeNotifier(), makeNotifier(), makeNotifier() };
    const char* names[] = { "a", "b", "c" };
    CountingListener* listeners[] = { &a, &b, &c };

    for (int i = 0; i < 3; ++i)
    {
        registry.addListener (names[i], listeners[i]);
        registry.registerNotifier (names[i], notifiers[i]);
    }

    registry.unregisterNotifier ("a", notifiers[0]);
    // Removing "a" first changes what the registry holds before "c" is looked up, so a position
    // remembered from registration would no longer be right here.
    registry.unregisterNotifier ("c", notifiers[2]);

    for (auto& notifier : notifiers)
        notifier->notifyFocusEntered();

    EXPECT_EQ (a.entered, 0);
    EXPECT_EQ (b.entered, 1);
    EXPECT_EQ (c.entered, 0);
    EXPECT_TRUE (registry.contains ("b"));
    EXPECT_FALSE (registry.contains ("c"));
}

TEST (FocusNotifierRegistryTest, UnregisteringDetachesTheSubscribersOfTheGivenName)
{
    lube::FocusNotifierRegistry registry;
    CountingListener ofA, ofOther;
    auto notifier = makeNotifier();
    registry.addListener ("a", &ofA);
    registry.addListener ("other", &ofOther);
    registry.registerNotifier ("a", notifier);
    // Attached by hand, because the registry joined only ofA to this notifier. Otherwise a count
    // of 0 for ofOther would prove nothing.
    notifier->addListener (&ofOther);

    // The name and the notifier do different jobs here. The name picks the listeners to detach,
    // and the notifier picks the entry to drop, so "a" disappears although "other" was given.
    registry.unregisterNotifier ("other", notifier);
    notifier->notifyFocusEntered();

    EXPECT_EQ (ofA.entered, 1);
    EXPECT_EQ (ofOther.entered, 0);
    EXPECT_FALSE (registry.contains ("a"));
    // ofA was subscribed under "a" and is still attached, so the test detaches it itself.
    notifier->removeListener (&ofA);
}

TEST (FocusNotifierRegistryTest, ANameTakenOverByALaterNotifierSurvivesTheRemovalOfTheFirst)
{
    lube::FocusNotifierRegistry registry;
    auto first = makeNotifier(), second = makeNotifier();
    registry.registerNotifier ("a", first);
    registry.registerNotifier ("a", second);
    // Removal has to match the notifier as well as the name, or it would throw out the entry that
    // now belongs to second.
    registry.unregisterNotifier ("a", first);

    EXPECT_EQ (registry.find ("a"), second);
}

TEST (FocusNotifierRegistryTest, RemovingADoubleSubscriptionLeavesOne)
{
    lube::FocusNotifierRegistry registry;
    CountingListener listener;
    registry.addListener ("a", &listener);
    registry.addListener ("a", &listener);
    // Two subscriptions less one removal leave one, so the single event below counts once.
    registry.removeListener ("a", &listener);
    registry.removeListener ("never", &listener);

    auto notifier = makeNotifier();
    registry.registerNotifier ("a", notifier);
    notifier->notifyFocusLeft();
    EXPECT_EQ (listener.left, 1);
}

TEST (FocusNotifierRegistryTest, UnknownNamesAndNotifiersAreHarmless)
{
    lube::FocusNotifierRegistry registry;
    EXPECT_EQ (registry.find ("none"), nullptr);
    EXPECT_FALSE (registry.contains ("none"));
    registry.unregisterNotifier ("none", makeNotifier());
    // A null notifier is ignored and creates no entry.
    registry.registerNotifier ("none", nullptr);
    EXPECT_FALSE (registry.contains ("none"));
}

TEST (FocusNotifierRegistryTest, TheRegistryKeepsItsNotifiersAlive)
{
    auto registry = std::make_unique<lube::FocusNotifierRegistry>();
    auto* raw = new lube::FocusNotifier();
    // The temporary handle ends with this statement, which leaves the registry as the only owner.
    registry->registerNotifier ("a", core::Ref<lube::FocusNotifier> (raw));

    EXPECT_EQ (registry->find ("a").get(), raw);
    // This releases the last reference, so raw must not be used from here on.
    registry.reset();
}

} // namespace focus_notifier_registry_test
