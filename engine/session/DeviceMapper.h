#pragma once

#include "control/Controlled.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace marlowfen_engine
{

/** The end of the session's command chain: routes a control-space command to the engine object
    registered under the address's family and device, resolving the device "*" (every device of the
    family) and, for the focused-pad family, "@" (the current focused pad). It has no commands of its own.
    No lock: objects register while the session is built, and routing runs on the thread that dispatches,
    the message thread for user, script and controller commands. */
class DeviceMapper : public control::Controlled
{
public:
    static constexpr std::uint8_t focusedPadFamily = 5;
    static constexpr std::uint8_t everyDevice = 255, currentDevice = 254;

    DeviceMapper();
    ~DeviceMapper() override;

    /** Registers the object for routing (replacing one already there) and, when it is a Controlled,
        makes this mapper its next controllable. Every registration is kept for counting commands. */
    void addControllable (control::Controllable* controllable, std::uint8_t family, std::uint8_t device);
    void removeControllable (std::uint8_t family, std::uint8_t device);

    /** The routed object of a family and device, or null. */
    control::Controllable* findControllable (std::uint8_t family, std::uint8_t device) const;

    /** The focused-pad index that "@" stands for (0: the main grid's). */
    void setFocusedPadIndex (int index) noexcept { focusedPadIndex = index; }

    int getNumControls() override;
    bool getControlDescription (int index, control::ControlDescription& description) override;
    bool dispatchCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;
    bool handleCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;
    bool describeControl (const control::ControlAddress& address, control::ControlDescription& description) override;
    bool isControlEnabled (const control::ControlAddress& address) override;
    bool getControlValue (const control::ControlAddress& address, control::ControlValue& value) override;

private:
    struct Registration
    {
        control::Controllable* controllable;
        std::uint8_t family, device;
    };

    using Forward = std::function<bool (control::Controllable&, const control::ControlCommand&)>;

    std::map<std::uint8_t, std::map<std::uint8_t, control::Controllable*>> routes;
    std::vector<Registration> registrations;
    int focusedPadIndex = 0;

    bool route (const control::ControlCommand& command, const Forward& forward, int depth);
    /** The object that describes the address, and the address it knows it by ("@" resolved, a wildcard
        device answered by the family's first), or null. */
    control::Controllable* findDescribingTarget (const control::ControlAddress& address, control::ControlAddress& routed) const;
    std::uint8_t resolveCurrentDevice() const noexcept { return (std::uint8_t) (focusedPadIndex + 1); }
};

} // namespace marlowfen_engine
