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

/** The first frame after the stretch the program played silent that holds `frame`, a block or
    longer of samples exactly 0 (what plays never is, a faint end included); `frame` itself when it
    lies in none. */
inline int endOfSilenceAt (const std::vector<float>& samples, int frame, int block)
{
    const auto isZero = [&] (int i) { return i >= 0 && i < (int) samples.size() && samples[(size_t) i] == 0.0f; };
    if (! isZero (frame))
        return frame;
    auto start = frame, end = frame;
    while (isZero (start - 1) && frame - start < block)
        --start;
    while (isZero (end))
        ++end;
    return end - start >= block ? end : frame;
}

/** A loop of one period heard from the program, e.g. the kick that starts the clock. A block the
    program plays silent leaves the loop where it was (it renders the block unheard later); a
    dropout it cannot pay back, or a cycle of the server it misses, moves everything heard after
    it later by whole blocks. The loop is followed through both: where the sound breaks from it,
    the loop counts as playing on when, within joinHeardFor, it repeats again for two blocks at
    another move of whole blocks (the nearest wins); otherwise something joined it there, and a pad of the
    Default pack then sounds on for longer than that. Two blocks are far longer than a pad's first
    samples too quiet to tell from the loop (a hundred frames at most), and let the loop come back
    between a block played silent and a pad that starts a moment later.

    A stretch played silent tells nothing of what plays: it neither repeats the loop nor breaks
    from it, and is passed over, so that the two blocks are heard ones. Taken for the loop, it
    repeated the kick's faint end at some move or other, and the loop seemed to play on through
    the silence under a pad and to break where the sound came back, or never to break at all when
    a loaded machine played some silent in every beat. Taken as sound, a sanitizer build's many
    silent blocks left the loop no two blocks to repeat in. The stretch is told by its samples,
    exactly 0 for a block or longer: what plays never is, the kick's faint end included. */
class HeardLoop
{
public:
    /** The loop's period from `origin` on, taken from the first period heard after `origin` that
        the next ones repeat (a block moved in one of them differs); nullopt when none of the
        samples does. */
    static std::optional<HeardLoop> find (const std::vector<float>& samples, int origin, int period, int block, float level)
    {
        for (auto start = origin; start + 2 * period <= (int) samples.size(); start += period)
            if (auto heard = periodHeardFrom (samples, start, period, block, level))
                return HeardLoop (std::move (*heard), origin, block, level);
        return std::nullopt;
    }

    int getOrigin() const noexcept { return origin; }

    /** Whether the `length` frames heard from `frame` on, past stretches played silent, repeat the
        loop moved by `move` frames; false when the samples end before so many are heard. */
    bool repeatsAt (const std::vector<float>& samples, int frame, int length, int move) const
    {
        if (frame < 0)
            return false;
        for (auto i = frame, heardFrames = 0; heardFrames < length; ++i, ++heardFrames)
        {
            i = endOfSilenceAt (samples, i, block);
            if (i >= (int) samples.size() || ! repeatsFrame (samples, i, move))
                return false;
        }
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
        where something joins it; nullopt while the samples end before that can be told.

        A loop the sound breaks from and then repeats again at the same move was joined where it
        broke: what the program does to a loop alone leaves it exact silence, which is passed over,
        or moves it by whole blocks. The loop alone is heard again once the pad that joined it has
        blocks of its own column played silent (late) while the loop's column was heard: taken for
        the loop playing on, two such blocks soon after the pad's start put its join where it was
        heard again. */
    std::optional<Join> joinAfter (const std::vector<float>& samples, int from, int move) const
    {
        for (auto i = from, broken = 0;; ++broken)
        {
            if (i + joinHeardFor > (int) samples.size())
                return std::nullopt;

            const auto again = playsAgain (samples, i, move);
            if (! again.has_value() || (broken > 0 && again->second == move))
                return Join { juce::jmax (i, firstLouder (samples, i, level)), i, move };

            std::tie (i, move) = *again;
            i = breakFrom (samples, i, move);
        }
    }

private:
    bool repeatsFrame (const std::vector<float>& samples, int frame, int move) const
    {
        const auto period = (int) loop.size();
        return std::abs (samples[(size_t) frame] - loop[(size_t) (((frame - move - origin) % period + period) % period)]) <= level;
    }

    /** Where the sound from `frame` on breaks from the loop at the move: the first frame heard that
        does not repeat it, or the start of the stretch played silent just before that frame (the
        pad that broke it may have started anywhere in the stretch); the end of the samples when
        none breaks. */
    int breakFrom (const std::vector<float>& samples, int frame, int move) const
    {
        const auto end = (int) samples.size();
        for (auto i = frame; i < end; ++i)
        {
            const auto heard = endOfSilenceAt (samples, i, block);
            if (heard >= end || ! repeatsFrame (samples, heard, move))
                return i;
            i = heard;
        }
        return end;
    }

    /** The first frame heard within joinHeardFor from `frame` on where the loop repeats again,
        and its move there; nullopt when it does not. (From a frame played silent on, the same
        frames are heard as from the end of its stretch.) */
    std::optional<std::pair<int, int>> playsAgain (const std::vector<float>& samples, int frame, int near) const
    {
        for (auto i = endOfSilenceAt (samples, frame, block); i + 2 * block <= frame + joinHeardFor; i = endOfSilenceAt (samples, i + 1, block))
            if (const auto move = moveAt (samples, i, near))
                return std::pair { i, *move };
        return std::nullopt;
    }

    /** The period from `start` on as the periods from there heard it, each frame from the first
        one that was not played silent there: at least two periods, and as many more as it takes to
        hear every frame, all repeating what was heard before them; nullopt when one does not, or
        when the samples end first. */
    static std::optional<std::vector<float>> periodHeardFrom (const std::vector<float>& samples, int start, int period, int block, float level)
    {
        std::vector<float> heard ((size_t) period);
        std::vector<bool> heardYet ((size_t) period, false);
        auto missing = period;
        for (auto from = start; missing > 0 || from < start + 2 * period; from += period)
        {
            if (from + period > (int) samples.size())
                return std::nullopt;
            for (auto i = endOfSilenceAt (samples, from, block); i < from + period; i = endOfSilenceAt (samples, i + 1, block))
            {
                const auto k = (size_t) (i - from);
                if (! heardYet[k])
                {
                    heard[k] = samples[(size_t) i];
                    heardYet[k] = true;
                    --missing;
                }
                else if (std::abs (samples[(size_t) i] - heard[k]) > level)
                    return std::nullopt;
            }
        }
        return heard;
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
