/*
 * Looks values up through the registering manager, or answers null while there is none.
 */
#include "services/settings/SettingsProvider.h"

#include "services/settings/SettingsManager.h"

namespace settings
{

PropertyValue* SettingsProvider::getValue (int id) const
{
    return manager != nullptr ? manager->getValue (id) : nullptr;
}

} // namespace settings
