#pragma once

#include "base/core/Ref.h"
#include "lube/model/FocusNotifier.h"

#include <map>
#include <vector>

namespace lube
{

/** Focus notifiers under names, with listeners that subscribe to a name before or after a notifier
    is registered under it: a subscriber is attached to the name's notifier now or as soon as one
    is registered. Names compare exactly. Used from one thread, with no lock. */
class FocusNotifierRegistry
{
public:
    FocusNotifierRegistry() = default;

    /** Keeps the notifier alive and attaches the name's subscribers to it; nothing when it is
        registered already. A later notifier under the same name takes the name over. */
    void registerNotifier (const juce::String& name, core::Ref<FocusNotifier> notifier);

    /** Releases a registered notifier and detaches the given name's subscribers from it. */
    void unregisterNotifier (const juce::String& name, core::Ref<FocusNotifier> notifier);

    /** Subscribes the listener (not owned) to the name; a listener may be subscribed twice. */
    void addListener (const juce::String& name, FocusListener* listener);

    /** Removes one subscription of the listener to the name. */
    void removeListener (const juce::String& name, FocusListener* listener);

    /** The notifier registered under the name; an empty handle when none. */
    core::Ref<FocusNotifier> find (const juce::String& name) const;
    bool contains (const juce::String& name) const;

private:
    std::vector<core::Ref<FocusNotifier>> notifiers;
    std::map<juce::String, FocusNotifier*> notifierByName;
    std::map<FocusNotifier*, juce::String> nameByNotifier;
    std::map<juce::String, std::vector<FocusListener*>> listenersByName;

    FocusNotifierRegistry (const FocusNotifierRegistry&) = delete;
    FocusNotifierRegistry& operator= (const FocusNotifierRegistry&) = delete;

    FocusNotifier* notifierNamed (const juce::String& name) const;

    JUCE_LEAK_DETECTOR (FocusNotifierRegistry)
};

} // namespace lube
