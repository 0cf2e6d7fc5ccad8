#pragma once

#include "control/Controlled.h"

namespace marlowfen_engine
{

/** Registers one command of an engine object, taking ownership of its control. */
void addEngineControl (control::Controlled& owner, control::Control* control, int command, const char* identifier,
                       const char* displayName, int ioMode);

/** Publishes a command's value under (family, instance, command) when a control centre exists. Any thread. */
void publishEngineState (int family, int instance, int command, const control::ControlValue& value);

} // namespace marlowfen_engine
