/*
 * Routes both kinds of change through deliver(), which calls the listener directly on the message
 * thread and posts a message from any other.
 */
#include "services/settings/PropertyValueListener.h"

#include "services/settings/PropertyValue.h"

namespace settings
{

void PropertyValueListener::propertyValueChangedAsync (PropertyValue* value, int flags)
{
    deliver (AsyncPropertyValueMessage::Change::value, *value, flags);
}

void PropertyValueListener::propertyValueEnabledChangedAsync (PropertyValue& value)
{
    deliver (AsyncPropertyValueMessage::Change::enabledFlag, value, 0);
}

void PropertyValueListener::deliver (AsyncPropertyValueMessage::Change change, PropertyValue& value, int flags)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Runs before the setter returns, so no liveness tokens are needed, whereas a posted
        // message carries one for each side.
        AsyncPropertyValueMessage::deliverNow (change, *this, value, flags);
        return;
    }

    // post() drops the message when the message manager no longer takes any.
    (new AsyncPropertyValueMessage (change, *this, liveness.getToken(), value, value.getLiveness(), flags))->post();
}

} // namespace settings
