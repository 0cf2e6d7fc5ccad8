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

/** Waits until the centre's thread has delivered every state posted before the call: a marker
    posted behind them reaches a listener of its own. A collector added afterwards hears only the
    states posted after, never one of them late. */
inline bool deliverPostedStates (control::ControlCenter& centre)
{
    StateCollector marking;
    centre.addListener (&marking);
    const control::ControlState marker (control::ControlAddress (control::RegisterIndex (15)), control::ControlValue::integer (1));
    centre.postControlState (marker);
    const bool delivered = marking.waitFor (marker.address, 1);
    centre.removeListener (&marking);
    return delivered;
}

inline control::ControlAddress padAddress (const marlowfen_engine::Pad& pad, int command)
{
    return control::ControlAddress (control::FamilyIndex ((std::uint32_t) pad.getFamilyIndex()),
                                    control::DeviceIndex ((std::uint32_t) pad.getDeviceIndex()),
                                    control::ControlIndex ((std::uint32_t) command));
}

} // namespace session_tests
