#pragma once

namespace marlowfen_engine
{

/** The autopilot as the session's command switches it. Message thread. */
class AutopilotSwitch
{
public:
    virtual ~AutopilotSwitch() = default;
    virtual bool isRunning() const = 0;
    virtual void setRunning (bool shouldRun) = 0;
};

} // namespace marlowfen_engine
