#include "maquillage/scripting/TimeoutLedger.h"

namespace maquillage
{

void TimeoutLedger::started (juce::int64 id)
{
    const std::lock_guard<std::mutex> guard (lock);
    waiting.insert (id);
}

void TimeoutLedger::clear (juce::int64 id)
{
    // Only a timeout still to run is kept: clearing finished or unknown ids leaves nothing behind.
    const std::lock_guard<std::mutex> guard (lock);

    if (waiting.count (id) != 0)
        cleared.insert (id);
}

void TimeoutLedger::forget (juce::int64 id)
{
    const std::lock_guard<std::mutex> guard (lock);
    waiting.erase (id);
    cleared.erase (id);
}

bool TimeoutLedger::takeForRun (juce::int64 id)
{
    const std::lock_guard<std::mutex> guard (lock);
    waiting.erase (id);
    return cleared.erase (id) == 0;
}

void TimeoutLedger::forgetAll()
{
    const std::lock_guard<std::mutex> guard (lock);
    waiting.clear();
    cleared.clear();
}

} // namespace maquillage
