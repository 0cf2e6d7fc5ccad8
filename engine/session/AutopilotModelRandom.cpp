/*
 * Starts one random loaded pad per advance and stops the oldest ones beyond the limit. Pads are
 * drawn from candidates without being put back, and the list is refilled from loaded pads not in
 * playing once it runs out.
 */
#include "engine/session/AutopilotModelRandom.h"

#include <algorithm>
#include <cmath>

namespace marlowfen_engine
{

AutopilotModelRandom::AutopilotModelRandom (const juce::String& name) : AutopilotModel (name)
{
    // One extra place, because step adds the new pad before it removes the oldest.
    playing.reserve (maxCells + 1);
    candidates.reserve (maxCells);
}

void AutopilotModelRandom::reset()
{
    lastStep = -1;
    quantizeIndex = 3;
    // Configure stopped every pad: what was playing before plays no more.
    playing.clear();
    candidates.clear();
}

void AutopilotModelRandom::refillCandidates()
{
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            if (holdsMedia (column, row) && std::find (playing.begin(), playing.end(), Cell { column, row }) == playing.end())
                candidates.push_back ({ column, row });
}

bool AutopilotModelRandom::takeCandidate (Cell& chosen)
{
    for (bool refilled = false;;)
    {
        while (! candidates.empty())
        {
            const auto pick = candidates.begin() + randomBelow ((int) candidates.size());
            chosen = *pick;
            candidates.erase (pick);
            // Checked again, as the pad may have lost its media since the list was filled.
            if (holdsMedia (chosen.column, chosen.row))
                return true;
        }

        // One refill a call: a second empty list means nothing can be started, and the loop must
        // end.
        if (std::exchange (refilled, true))
            return false;

        refillCandidates();
    }
}

void AutopilotModelRandom::step (double x)
{
    const double advance = getAdvanceBeats();
    // The upper bound keeps the conversion to int in range; a value outside leaves the previous
    // step length.
    if (advance > 0.0 && advance < 1.0e9)
        stepBeats = (int) advance;
    if (stepBeats <= 0)
        stepBeats = 4;

    const double shifted = x + quantizeBeats (quantizeIndex);
    if (! std::isfinite (shifted))
        return;

    const auto s = (long long) std::floor (shifted);
    // The first step acts at once, later ones on multiples of stepBeats. With 8 beats and a lead
    // of 1, the choice falls at beat 7; further blocks within that beat match lastStep.
    if (s == lastStep || (lastStep >= 0 && s % stepBeats != 0))
        return;
    lastStep = s;

    Cell chosen {};
    if (! takeCandidate (chosen))
        return;

    const auto found = std::find (playing.begin(), playing.end(), chosen);
    if (found != playing.end())
        playing.erase (found);
    playing.push_back (chosen);

    // A loop, since a lowered limit can require several stops at once.
    while ((int) playing.size() > getMaxPlayingPads())
    {
        queue (playing.front().column, playing.front().row, false, quantizeIndex);
        playing.erase (playing.begin());
    }

    queue (chosen.column, chosen.row, true, quantizeIndex);
}

} // namespace marlowfen_engine
