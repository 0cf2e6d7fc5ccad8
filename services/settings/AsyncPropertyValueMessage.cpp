/*
 * Carries one change of a value to a listener in a posted message. The constructor keeps plain
 * references with a liveness token for each, and the callback ends in the same static delivery
 * that can also be called directly.
 */
#include "services/settings/AsyncPropertyValueMessage.h"

#include "services/settings/PropertyValue.h"
#include "services/settings/PropertyValueListener.h"

namespace settings
{

AsyncPropertyValueMessage::AsyncPropertyValueMessage (Change c, PropertyValueListener& l, Liveness::Token la,
                                                      PropertyValue& v, Liveness::Token va, int f)
    : change (c), listener (l), listenerAlive (std::move (la)), value (v), valueAlive (std::move (va)), flags (f)
{
}

void AsyncPropertyValueMessage::deliverNow (Change change, PropertyValueListener& listener, PropertyValue& value, int flags)
{
    if (change == Change::enabledFlag)
        listener.propertyValueEnabledChanged (value);
    else
        listener.propertyValueChanged (value, flags);
}

void AsyncPropertyValueMessage::messageCallback()
{
    // Either reference may dangle by now, so both tokens are tested before the references are
    // used.
    if (Liveness::isAlive (listenerAlive) && Liveness::isAlive (valueAlive))
        deliverNow (change, listener, value, flags);
}

} // namespace settings
