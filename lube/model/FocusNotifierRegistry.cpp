/*
 * Delivers focus changes to listeners and keeps notifiers reachable by name. The registry owns its
 * notifiers through the references in one vector, while two maps of raw pointers lead from name to
 * notifier and back, so their entries must not outlive the vector's. Subscriptions are stored per
 * name, apart from the notifiers, which lets them wait for a notifier that comes later.
 */
#include "lube/model/FocusNotifierRegistry.h"

#include <algorithm>

namespace lube
{

void FocusNotifier::notifyFocusEntered()
{
    core::NullaryNotification<FocusNotifier, FocusListener, &FocusListener::focusEntered> notification;
    notify (this, notification);
}

void FocusNotifier::notifyFocusLeft()
{
    core::NullaryNotification<FocusNotifier, FocusListener, &FocusListener::focusLeft> notification;
    notify (this, notification);
}

FocusNotifier* FocusNotifierRegistry::notifierNamed (const juce::String& name) const
{
    // Uses find because operator[] would insert an entry for an unknown name, which a const lookup
    // cannot do.
    const auto found = notifierByName.find (name);
    return found != notifierByName.end() ? found->second : nullptr;
}

void FocusNotifierRegistry::registerNotifier (const juce::String& name, core::Ref<FocusNotifier> notifier)
{
    // The test is on the notifier, not the name: registering the same one again under a second
    // name does nothing, so each has a single entry in nameByNotifier.
    if (notifier == nullptr || std::find (notifiers.begin(), notifiers.end(), notifier) != notifiers.end())
        return;

    notifiers.push_back (notifier);
    notifierByName[name] = notifier.get();
    nameByNotifier[notifier.get()] = name;

    for (auto* listener : listenersByName[name])
        notifier->addListener (listener);
}

void FocusNotifierRegistry::unregisterNotifier (const juce::String& name, core::Ref<FocusNotifier> notifier)
{
    const auto position = std::find (notifiers.begin(), notifiers.end(), notifier);

    if (notifier == nullptr || position == notifiers.end())
        return;

    if (const auto registered = nameByNotifier.find (notifier.get()); registered != nameByNotifier.end())
    {
        // The name may have passed to a later notifier; it keeps it.
        if (notifierNamed (registered->second) == notifier.get())
            notifierByName.erase (registered->second);

        // Erased only now because registered->second, the name used above, lives in this entry.
        nameByNotifier.erase (registered);
    }

    for (auto* listener : listenersByName[name])
        notifier->removeListener (listener);

    // The registry's own reference goes last, when neither map points to the notifier any more.
    notifiers.erase (position);
}

void FocusNotifierRegistry::addListener (const juce::String& name, FocusListener* listener)
{
    listenersByName[name].push_back (listener);

    if (auto* notifier = notifierNamed (name))
        notifier->addListener (listener);
}

void FocusNotifierRegistry::removeListener (const juce::String& name, FocusListener* listener)
{
    auto& subscribers = listenersByName[name];

    // Only the first match is erased, so a listener subscribed twice keeps one entry.
    if (const auto found = std::find (subscribers.begin(), subscribers.end(), listener); found != subscribers.end())
        subscribers.erase (found);

    if (auto* notifier = notifierNamed (name))
        notifier->removeListener (listener);
}

core::Ref<FocusNotifier> FocusNotifierRegistry::find (const juce::String& name) const
{
    return core::Ref<FocusNotifier> (notifierNamed (name));
}

bool FocusNotifierRegistry::contains (const juce::String& name) const
{
    return notifierNamed (name) != nullptr;
}

} // namespace lube
