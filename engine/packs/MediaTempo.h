#pragma once

namespace marlowfen_engine::media_tempo
{

/** bpm when 50 < bpm < 300, else 0. */
double validBpm (double bpm) noexcept;

/** Whole beats in the duration at bpm, or at the fallback tempo when bpm is 0 or less, or at 120
    when that is 0 or less too; truncated toward zero. Non-finite inputs give 0. */
int beatsFromDuration (double bpm, double durationSeconds, double fallbackBpm) noexcept;

/** Guesses a clip's tempo and beats from its length alone: a loop fills a power of two of beats
    (1 to 64) at a tempo of 85 or more; longer clips keep the given tempo, and a given tempo picks the
    nearest of half, same and double speed (a given tempo that is no finite number is none). Replaces bpm
    and beats with the guess; true when either changed. */
bool estimateTempo (double durationSeconds, double& bpm, int& beats, double fallbackBpm) noexcept;

} // namespace marlowfen_engine::media_tempo
