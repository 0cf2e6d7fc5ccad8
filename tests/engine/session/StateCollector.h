#pragma once

#include "control/ControlCenter.h"
#include "control/StateChangeListener.h"
#include "engine/session/Pad.h"
#include "tests/support/MessageLoop.h"

#include <mutex>
#include <vector>

namespace session_tests
{

/** Keeps every state the control centre delivers, on its own thread. */
class StateCollector : public control::StateChangeListener
{
public:
    void stateChanged (const control::ControlState& state) override
    {
        const std::scoped_lock lock (mutex);
        states.push_back (state);
    }

    /** The values delivered for the address so far. */
    std::vector<control::ControlValue> valuesOf (const control::ControlAddress& address)
    {
        const std::scoped_lock lock (mutex);
        std::vector<control::ControlValue> values;
        for (auto& state : states)
            if (state.address == address)
                values.push_back (state.value);
        return values;
    }

    bool waitFor (const control::ControlAddress& address, size_t count)
    {
        return test_support::runMessageLoopUntil ([&] { return valuesOf (address).size() >= count; }, 20000);
    }

private:
    std::mutex mutex;
    std::vector<control::ControlState> states;
};

inline control::ControlAddress padAddress (const marlowfen_engine::Pad& pad, int command)
{
    return control::ControlAddress (control::FamilyIndex ((std::uint32_t) pad.getFamilyIndex()),
                                    control::DeviceIndex ((std::uint32_t) pad.getDeviceIndex()),
                                    control::ControlIndex ((std::uint32_t) command));
}

} // namespace session_tests
