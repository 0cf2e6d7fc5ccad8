#pragma once

namespace vice
{

class RefreshManager;

/** Told when each refresh cycle starts and when it has finished, with the refresh time in ms. */
class RefreshManagerCallback
{
public:
    virtual ~RefreshManagerCallback() = default;
    virtual void refreshCycleStarted (RefreshManager* manager, double refreshTime) = 0;
    virtual void refreshCycleFinished (RefreshManager* manager, double refreshTime) = 0;
};

} // namespace vice
