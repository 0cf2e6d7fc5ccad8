#pragma once

#include "mapping/control/KeyboardControllerMapping.h"

namespace control
{

/** Makes the program's keyboard controller mapping: the controller folders below the data folder,
    the keyboard controller list (the user's controllers, then the built-in "PC QWERTY" and
    "PC AZERTY"), the mapping attached to the controller of the id, or to "PC QWERTY" when no listed
    controller has it, and registered with the control centre. Call once the commands that the
    mappings name are registered. Message thread. */
core::Ref<KeyboardControllerMapping> installKeyboardControllerMapping (ControlCenter& centre, const juce::File& dataFolder,
                                                                       std::int32_t controllerId);

} // namespace control
