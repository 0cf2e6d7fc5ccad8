#include "base/vice/HeavyWeightWindowComponentResizeLocker.h"

namespace vice
{

void HeavyWeightWindowComponentResizeLocker::lock()
{
    mutex.lock();
}

void HeavyWeightWindowComponentResizeLocker::unlock (bool hasChangedNow)
{
    changed.store (hasChangedNow);
    mutex.unlock();
}

} // namespace vice
