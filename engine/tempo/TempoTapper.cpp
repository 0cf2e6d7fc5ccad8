/*
 * Keeps the recent tap times and, on each tap, looks back from the newest for the longest run of
 * even intervals, whose average becomes the tempo.
 */
#include "engine/tempo/TempoTapper.h"

#include "control/EventTime.h"

#include <algorithm>

namespace marlowfen_engine
{

TempoTapper::TempoTapper (Clock clock)
    : now (clock ? std::move (clock) : Clock (&control::EventTime::counterWhenItHappened))
{
    // One more than the limit, since tap() appends before update() trims.
    taps.reserve (maxTaps + 1);
    clear();
}

bool TempoTapper::tap()
{
    taps.push_back (now());
    update();
    return computedBpm >= rangeStart && computedBpm <= rangeStart + rangeLength;
}

// Lengthens the run backwards one tap at a time from the last four and stops at the first
// disagreement; the result is 0 or at least 4.
int TempoTapper::countConsistentTaps() const
{
    const auto n = (int) taps.size();
    if (n < 4)
        return 0;

    int agreedStart = -1;
    for (int i = n - 4; i >= 0; --i)
    {
        double shortest = taps[(size_t) i + 1] - taps[(size_t) i], longest = shortest;
        for (int k = i + 1; k < n - 1; ++k)
        {
            const auto interval = taps[(size_t) k + 1] - taps[(size_t) k];
            shortest = std::min (shortest, interval);
            longest = std::max (longest, interval);
        }
        if (! (shortest > 0.0))
            break;   // taps that did not move forward agree on no tempo

        // Intervals of 500 and 550 ms give 120 and 109.1 BPM: 10.9 apart, under 11.45, a tenth of
        // their mean, so they agree. With 560 ms the gap is 12.9 against 11.4, and the run ends.
        const auto fast = 60000.0 / shortest, slow = 60000.0 / longest;
        if (! ((fast + slow) * 0.5 * 0.1 > fast - slow))
            break;
        agreedStart = i;
    }
    return agreedStart < 0 ? 0 : n - agreedStart;
}

void TempoTapper::update()
{
    while ((int) taps.size() > maxTaps)
        taps.erase (taps.begin());

    const auto m = countConsistentTaps();
    // The taps stay, so the next ones can still complete a run; the tempo of 0 makes tap() return
    // false.
    if (m < 3)
    {
        computedBpm = 0.0;
        return;
    }

    taps.erase (taps.begin(), taps.end() - m);
    const auto interval = (taps.back() - taps.front()) / (m - 1);
    computedBpm = interval > 0.0 ? std::clamp (60000.0 / interval, rangeStart, rangeStart + rangeLength) : 0.0;
}

} // namespace marlowfen_engine
