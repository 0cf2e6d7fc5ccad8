#include "engine/packs/MediaTempo.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace marlowfen_engine::media_tempo
{

namespace media_tempo_cpp
{
constexpr double shortestLoop = 60.0 / 170.0;
constexpr double slowestLoopBpm = 85.0;
constexpr int longestLoopBeats = 64;

/** The speed factor (1, 0.5 or 2) that brings the guess nearest to the given tempo within 50..300. */
double nearestFactor (double guess, double given)
{
    double best = 1.0, bestDistance = std::numeric_limits<double>::max();

    for (const double factor : { 1.0, 0.5, 2.0 })
    {
        const auto candidate = guess * factor;

        if (candidate < 50.0 || candidate > 300.0)
            continue;

        const auto distance = std::abs (candidate - given);

        if (distance < bestDistance)
        {
            best = factor;
            bestDistance = distance;
        }
    }

    return best;
}
} // namespace media_tempo_cpp

double validBpm (double bpm) noexcept
{
    return bpm > 50.0 && bpm < 300.0 ? bpm : 0.0;
}

int beatsFromDuration (double bpm, double durationSeconds, double fallbackBpm) noexcept
{
    auto tempo = bpm > 0.0 ? bpm : fallbackBpm;

    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        tempo = 120.0;

    const auto beats = durationSeconds / 60.0 * tempo;

    if (! std::isfinite (beats) || std::abs (beats) > (double) std::numeric_limits<int>::max())
        return 0;

    return (int) beats;
}

bool estimateTempo (double durationSeconds, double& bpm, int& beats, double fallbackBpm) noexcept
{
    using namespace media_tempo_cpp;

    // A tempo from a hand-edited row may be no finite number: it counts as none.
    const bool noNumber = ! std::isfinite (bpm);
    if (noNumber)
        bpm = 0.0;

    int guessBeats = 1;
    double guessBpm = 0.0;

    if (durationSeconds >= shortestLoop)
    {
        for (int n = 1; n <= longestLoopBeats; n *= 2)
            if (durationSeconds < n * 60.0 / slowestLoopBpm)
            {
                guessBeats = n;
                guessBpm = 60.0 / durationSeconds * n;
                break;
            }
    }

    if (durationSeconds > longestLoopBeats * 60.0 / slowestLoopBpm)
    {
        guessBeats = beatsFromDuration (bpm, durationSeconds, fallbackBpm);
        guessBpm = bpm;
    }
    else if (bpm != 0.0)
    {
        const auto factor = nearestFactor (guessBpm, bpm);
        guessBpm *= factor;
        guessBeats = (int) std::round (guessBeats * factor);
    }

    if (guessBeats == 0)
        guessBeats = beatsFromDuration (bpm, durationSeconds, fallbackBpm);

    bool changed = noNumber;

    if (std::abs (guessBpm - bpm) > std::numeric_limits<double>::epsilon())
    {
        bpm = guessBpm;
        changed = true;
    }

    if (guessBeats != beats)
    {
        beats = guessBeats;
        changed = true;
    }

    return changed;
}

} // namespace marlowfen_engine::media_tempo
