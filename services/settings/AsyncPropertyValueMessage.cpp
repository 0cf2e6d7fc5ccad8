#include "services/settings/AsyncPropertyValueMessage.h"

#include "services/settings/PropertyValue.h"
#include "services/settings/PropertyValueListener.h"

namespace settings
{

AsyncPropertyValueMessage::AsyncPropertyValueMessage (PropertyValueListener& l, Liveness::Token la,
                                                      PropertyValue& v, Liveness::Token va, int f)
    : listener (l), listenerAlive (std::move (la)), value (v), valueAlive (std::move (va)), flags (f)
{
}

void AsyncPropertyValueMessage::messageCallback()
{
    if (Liveness::isAlive (listenerAlive) && Liveness::isAlive (valueAlive))
        listener.propertyValueChanged (value, flags);
}

} // namespace settings
