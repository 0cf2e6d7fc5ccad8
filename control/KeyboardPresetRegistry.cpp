/*
 * Keeps one LazySingleton behind both static calls, so a getInstance that comes after
 * deleteInstance builds a fresh registry instead of returning null.
 */
#include "control/KeyboardPresetRegistry.h"

#include "control/LazySingleton.h"

namespace control
{

namespace keyboard_preset_registry
{
LazySingleton<KeyboardPresetRegistry> singleton;
} // namespace keyboard_preset_registry

KeyboardPresetRegistry* KeyboardPresetRegistry::getInstance()
{
    return keyboard_preset_registry::singleton.get();
}

void KeyboardPresetRegistry::deleteInstance()
{
    keyboard_preset_registry::singleton.destroy();
}

} // namespace control
