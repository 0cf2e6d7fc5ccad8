#pragma once

// A loop as the program's sound shows it: where it starts, one clean period of it, and where it
// plays on, moved or not, so that what joins it is found where the loop stops explaining the sound.
#include "tests/program/skin/SkinSound.h"

#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace skin_sound
{

/** Where a pad was heard joining a loop: the first frame of its sound, and where the silence
    before it began (a block the program played silent at the pad's start hides where in it the
    pad started: anywhere from quietFrom to frame); the loop's move at the join. */
struct Join
{
    int frame = -1, quietFrom = -1, move = 0;
};

/** How far a join lies from the nearest mark of a grid of that period with a mark at `origin`
    (negative before it): 0 when a mark falls inside the silence that hid the pad's start. */
inline int offsetOfJoinFromGrid (const Join& join, int origin, int period)
{
    const auto previousMark = join.frame - ((join.frame - origin) % period + period) % period;
    return previousMark >= join.quietFrom && previousMark < join.frame ? 0 : offsetFromGrid (join.frame, origin, period);
}

/** A loop of one period heard from the program, e.g. the kick that starts the clock. A block the
    program plays silent leaves the loop where it was (it renders the block unheard later); a
    dropout it cannot pay back, or a cycle of the server it misses, moves everything heard after
    it later by whole blocks. The loop is followed through both: where the sound breaks from it,
    the loop counts as playing on when, within joinHeardFor, it repeats again for two blocks at a
    move of whole blocks (the nearest wins); otherwise something joined it there, and a pad of the
    Default pack then sounds on for longer than that. Two blocks are far longer than a pad's first
    samples too quiet to tell from the loop (a hundred frames at most), and let the loop come back
    between a block played silent and a pad that starts a moment later. */
class HeardLoop
{
public:
    /** The loop's period from `origin` on, taken from the first period heard after `origin` that
        the next one repeats (a block played silent in one of them differs); nullopt when none of
        the samples does. */
    static std::optional<HeardLoop> find (const std::vector<float>& samples, int origin, int period, int block, float level)
    {
        for (auto start = origin; start + 2 * period <= (int) samples.size(); start += period)
            if (const auto change = firstChangeOfLoop (samples, start + period, period, level); change == -1 || change >= start + 2 * period)
                return HeardLoop ({ samples.begin() + start, samples.begin() + start + period }, origin, block, level);
        return std::nullopt;
    }

    int getOrigin() const noexcept { return origin; }

    /** Whether the frames from `frame` on repeat the loop moved by `move` frames. */
    bool repeatsAt (const std::vector<float>& samples, int frame, int length, int move) const
    {
        const auto period = (int) loop.size();
        if (frame < 0 || frame + length > (int) samples.size())
            return false;
        for (auto i = frame; i < frame + length; ++i)
            if (std::abs (samples[(size_t) i] - loop[(size_t) (((i - move - origin) % period + period) % period)]) > level)
                return false;
        return true;
    }

    /** The move of whole blocks, nearest to `near` and within half a period of it, at which the
        two blocks from `frame` on repeat the loop; nullopt when none does. */
    std::optional<int> moveAt (const std::vector<float>& samples, int frame, int near) const
    {
        for (auto step = 0; step * block <= (int) loop.size() / 2; ++step)
            for (const auto move : { near + step * block, near - step * block })
                if ((step > 0 || move == near) && repeatsAt (samples, frame, 2 * block, move))
                    return move;
        return std::nullopt;
    }

    /** Follows the loop from `from` on, at `move` then (the move of the loop up to there), to
        where something joins it; nullopt while the samples end before that can be told. */
    std::optional<Join> joinAfter (const std::vector<float>& samples, int from, int move) const
    {
        for (auto i = from;;)
        {
            if (i + joinHeardFor > (int) samples.size())
                return std::nullopt;

            const auto again = playsAgain (samples, i, move);
            if (! again.has_value())
                return Join { juce::jmax (i, firstLouder (samples, i, level)), i, move };

            std::tie (i, move) = *again;
            while (i < (int) samples.size() && repeatsAt (samples, i, 1, move))
                ++i;
        }
    }

private:
    /** The first frame within joinHeardFor from `frame` on where the loop repeats again, and its
        move there; nullopt when it does not. */
    std::optional<std::pair<int, int>> playsAgain (const std::vector<float>& samples, int frame, int near) const
    {
        for (auto i = frame; i + 2 * block <= frame + joinHeardFor; ++i)
            if (const auto move = moveAt (samples, i, near))
                return std::pair { i, *move };
        return std::nullopt;
    }

    HeardLoop (std::vector<float> period, int loopOrigin, int blockSize, float matchLevel)
        : loop (std::move (period)), origin (loopOrigin), block (blockSize), level (matchLevel)
    {
    }

    std::vector<float> loop;
    int origin, block;
    float level;
};

/** Where the kick's loop starts as heard, from its first sound on: where its hit rises out of the
    faint end of its beat, the beat after its first sound, less a beat. Its first sound marks no
    start: the program may play the kick's first block silent (and render it unheard later, keeping
    its clock), and the kick is then first heard mid-wave. The hit rises from nothing, sample by
    sample, out of a tail far quieter than its first millisecond; -1 when no hit rose. */
inline int kickOriginFrom (const std::vector<float>& samples, int firstSound)
{
    constexpr int riseFrames = 12, tailFrames = 200;
    constexpr float nothing = 1.0e-6f, risen = 1.0e-4f;
    const auto risesAt = [&] (int i) {
        if (std::abs (samples[(size_t) i]) >= nothing || samples[(size_t) (i + riseFrames)] <= risen)
            return false;
        for (auto k = i; k < i + riseFrames; ++k)
            if (samples[(size_t) k + 1] <= samples[(size_t) k])
                return false;
        for (auto k = i - tailFrames; k < i; ++k)
            if (std::abs (samples[(size_t) k]) >= risen)
                return false;
        return true;
    };

    for (auto i = juce::jmax (tailFrames, firstSound + beatFrames / 2); i < firstSound + 3 * beatFrames / 2 && i + riseFrames < (int) samples.size(); ++i)
        if (risesAt (i))
            return i - beatFrames;
    return -1;
}

/** Where a join lies on the grid it should start on: its offset from the nearest mark, and whether
    the program took the click after that mark, so that the pad may start up to 10 ms late (a mark
    that passed less than 10 ms before the program took the click still counts). `moveSinceClick`
    is how far the loop moved between the click and the join. */
struct JoinOnGrid
{
    int offset;
    bool takenAfterTheMark;

    /** How far after its mark the join may be heard: 2 × onsetTolerance, 10 ms more when the click
        was taken after the mark. */
    int lateAllowed() const noexcept { return 2 * onsetTolerance + (takenAfterTheMark ? sampleRate / 100 : 0); }
};

inline JoinOnGrid joinOnGrid (const Join& join, int origin, int period, int clickTaken, int moveSinceClick)
{
    const auto offset = offsetOfJoinFromGrid (join, origin, period);
    return { offset, join.frame - offset - moveSinceClick < clickTaken };
}

} // namespace skin_sound
