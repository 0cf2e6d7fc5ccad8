#pragma once

#include <array>
#include <limits>

namespace video
{

/** A pad's playing as its sound is heard. The clock tells when a pad's sound is computed; the
    output plays it the output's latency later (the limiter's look-ahead and the device), and the
    picture waits as long so that a viewer sees it start and stop with what they hear. Changes
    still to be heard are kept in order, so a start and a stop inside one latency both show.
    Render thread; no allocation. */
class HeardPadState
{
public:
    /** The pad's state as its sound is computed, seen at nowMs; a change is heard latencyMs after
        it was computed. sinceChangeMs: how long before nowMs the clock says the change was computed
        (a start: the sound the pad played since), taken back no further than the last look, which
        saw the state before the change; 0 or no number: at nowMs. */
    void see (bool playing, double nowMs, double latencyMs, double sinceChangeMs = 0.0) noexcept;
    /** The state heard at nowMs (not earlier than any moment asked before). */
    bool heardAt (double nowMs) noexcept;
    /** The last state seen. */
    bool lastSeen() const noexcept { return seen; }
    /** A change seen that is not heard yet. */
    bool isChangePending() const noexcept { return count > 0; }

private:
    static constexpr int maxPending = 8;
    std::array<double, maxPending> dueMs {}; // each entry turns the heard state over
    int first = 0, count = 0;
    double lastLookMs = -std::numeric_limits<double>::infinity();
    bool seen = false, heard = false;
};

} // namespace video
