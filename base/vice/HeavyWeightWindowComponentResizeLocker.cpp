#include "base/vice/HeavyWeightWindowComponentResizeLocker.h"

namespace vice
{

void HeavyWeightWindowComponentResizeLocker::lock()
{
    mutex.lock();
}

void HeavyWeightWindowComponentResizeLocker::unlock (bool hasChangedNow)
{
    // Only clearChanged lowers the flag: a holder that changed nothing (the render thread between
    // its passes) must not drop a change another thread reported before it took the lock.
    if (hasChangedNow)
        changed.store (true);
    mutex.unlock();
}

} // namespace vice
