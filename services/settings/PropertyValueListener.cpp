#include "services/settings/PropertyValueListener.h"

#include "services/settings/AsyncPropertyValueMessage.h"
#include "services/settings/PropertyValue.h"

namespace settings
{

void PropertyValueListener::propertyValueChangedAsync (PropertyValue* value, int flags)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        propertyValueChanged (*value, flags);
        return;
    }

    // post() drops the message when the message manager no longer takes any.
    (new AsyncPropertyValueMessage (*this, liveness.getToken(), *value, value->getLiveness(), flags))->post();
}

} // namespace settings
