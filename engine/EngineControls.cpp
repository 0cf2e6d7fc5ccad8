/*
 * Lets engine code name controls by plain integers, wrapping them in the typed indexes that
 * registration and publishing expect.
 */
#include "engine/EngineControls.h"

#include "control/ControlCenter.h"
#include "control/ControlState.h"

namespace marlowfen_engine
{

void addEngineControl (control::Controlled& owner, control::Control* control, int command, const char* identifier,
                       const char* displayName, int ioMode)
{
    // Ownership passes to core::Owned here, so the caller must not delete the control afterwards.
    owner.addControl (core::Owned<control::Control> (control), control::ControlIndex ((std::uint32_t) command),
                      identifier, displayName, ioMode);
}

void publishEngineState (int family, int instance, int command, const control::ControlValue& value)
{
    // The numbers must not be negative: the cast would turn -1 into 4294967295.
    control::ControlCenter::publish (control::ControlState (
        control::ControlAddress (control::FamilyIndex ((std::uint32_t) family), control::DeviceIndex ((std::uint32_t) instance),
                                 control::ControlIndex ((std::uint32_t) command)), value));
}

} // namespace marlowfen_engine
