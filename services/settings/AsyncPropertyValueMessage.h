#pragma once

#include "services/settings/Liveness.h"

#include <juce_events/juce_events.h>

namespace settings
{

class PropertyValue;
class PropertyValueListener;

/** A value change on its way from another thread to a listener on the message thread. Delivered
    only when both the listener and the value still exist. */
class AsyncPropertyValueMessage : public juce::CallbackMessage
{
public:
    enum class Change { value, enabledFlag };

    /** Any thread. */
    AsyncPropertyValueMessage (Change change, PropertyValueListener& listener, Liveness::Token listenerAlive,
                               PropertyValue& value, Liveness::Token valueAlive, int flags);

    /** Message thread. Tells the listener of the change at once. */
    static void deliverNow (Change change, PropertyValueListener& listener, PropertyValue& value, int flags);

    void messageCallback() override;

private:
    Change change;
    PropertyValueListener& listener;
    Liveness::Token listenerAlive;
    PropertyValue& value;
    Liveness::Token valueAlive;
    int flags;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncPropertyValueMessage)
};

} // namespace settings
