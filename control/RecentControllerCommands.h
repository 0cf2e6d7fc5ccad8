#pragma once

#include "control/ControlCommand.h"
#include "control/ControlState.h"

namespace control
{

/** The process-wide table of the last fader-like command each controller sent to an address, which
    feedback consults so that a controller's own move is not echoed back to it. Written on the dispatching
    thread, read on the state-out thread: every access holds the table's lock. */
class RecentControllerCommands
{
public:
    /** Records commands whose action is SetNormal, SetNormalTakeOver or SetPolar. Any thread. */
    static void record (const ControlCommand& command);

    /** False while the state's value equals the recorded operand; a different value drops the record. Any thread. */
    static bool shouldSendFeedback (const ControlState& state);

    /** Deletes the table (the control centre's destructor). */
    static void release();
};

} // namespace control
