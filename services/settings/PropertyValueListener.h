#pragma once

#include "services/settings/AsyncPropertyValueMessage.h"
#include "services/settings/Liveness.h"

#include <juce_core/juce_core.h>

namespace settings
{

class PropertyValue;

/** Hears of the changes of settings::PropertyValue objects, always on the message thread. */
class PropertyValueListener
{
public:
    virtual ~PropertyValueListener() = default;

    /** Message thread. The value's state is read at the time of the call. */
    virtual void propertyValueChanged (PropertyValue& value, int flags) = 0;

    /** Message thread. The flag is read at the time of the call. */
    virtual void propertyValueEnabledChanged (PropertyValue&) {}

    /** Any thread. Calls propertyValueChanged at once on the message thread; from another thread
        posts the call to the message thread, where it is dropped if the listener or the value has
        been destroyed in the meantime. */
    void propertyValueChangedAsync (PropertyValue* value, int flags);

    /** Any thread. Calls propertyValueEnabledChanged the same way. */
    void propertyValueEnabledChangedAsync (PropertyValue& value);

private:
    void deliver (AsyncPropertyValueMessage::Change change, PropertyValue& value, int flags);

    Liveness liveness;
};

} // namespace settings
