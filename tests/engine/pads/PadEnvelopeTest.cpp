/*
 * Checks the arithmetic behind a pad's envelope and region with fixed numbers; no audio is
 * rendered. The envelope tests convert between relative and absolute forms, compare, assign and
 * repair. The region tests wrap an envelope, move its edges through setters and read the result
 * back with getEnvelope(). A last test covers a sequence's length and its copying.
 */
#include "engine/pads/PadRegion.h"
#include "engine/pads/PadSequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pad_envelope_test
{

using marlowfen_engine::PadEnvelope;
using marlowfen_engine::PadRegion;

TEST (PadEnvelope, ConvertsBetweenRelativeAndAbsolute)
{
    // Arguments run start, end, attack, decay, sustain, release. Relative stages are durations,
    // absolute ones positions: decay ends at (0.1 + 0.2 + 0.1) x 1000 = 400, release starts at
    // (0.9 - 0.3) x 1000 = 600.
    const PadEnvelope relative (0.1f, 0.9f, 0.2f, 0.1f, 0.8f, 0.3f);
    const auto absolute = relative.toAbsolute (1000.0f, 2.0f);
    EXPECT_FALSE (absolute.relative);
    EXPECT_FLOAT_EQ (absolute.start, 100.0f);
    EXPECT_FLOAT_EQ (absolute.attack, 300.0f) << "attackEnd = (start + attack) x length";
    EXPECT_FLOAT_EQ (absolute.decay, 400.0f);
    EXPECT_FLOAT_EQ (absolute.sustain, 1.6f);
    EXPECT_FLOAT_EQ (absolute.release, 600.0f);
    EXPECT_TRUE (absolute.isValid());

    PadEnvelope back (false);
    back.fromAbsolute (absolute, 1000.0f, 2.0f, false);
    EXPECT_TRUE (back.relative);
    // Durations come back as differences of positions, such as 0.3 - 0.1, so rounding needs a
    // tolerance.
    EXPECT_NEAR (back.attack, 0.2f, 1e-6f);
    EXPECT_NEAR (back.release, 0.3f, 1e-6f);
    EXPECT_NEAR (back.sustain, 0.8f, 1e-6f);
}

TEST (PadEnvelope, EqualityIgnoresTheSnapFlagButAssignmentCopiesIt)
{
    PadEnvelope a, b;
    b.snapLength = false;
    EXPECT_EQ (a, b);
    // A differing snap flag alone counts as no difference, so nothing is copied; once the end
    // differs too, the flag travels with it.
    EXPECT_FALSE (a.assignIfDifferent (b));
    EXPECT_TRUE (a.snapLength);

    b.end = 0.5f;
    EXPECT_TRUE (a.assignIfDifferent (b));
    EXPECT_FALSE (a.snapLength);
    EXPECT_EQ (a.end, 0.5f);
}

TEST (PadEnvelope, RepairPutsAbsoluteValuesInOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        // Valid order is start, attackEnd, decayEnd, releaseStart, end, as in 0, 2, 4, 8, 10.
        float start, end, attackEnd, decayEnd, releaseStart;
        bool untouched;
    };

    const Case cases[] = {
        { "in order", 0, 10, 2, 4, 8, true },
        { "attack before start", 5, 10, 2, 6, 8, false },
        { "release after end", 0, 10, 2, 4, 12, false },
        { "decay after release", 0, 10, 2, 9, 8, false },
        { "start after end", 12, 10, 11, 11, 11, false },
        { "not a number", 0, 10, nan, 4, 8, false },
    };

    for (const auto& c : cases)
    {
        PadEnvelope e (false);
        e.start = c.start;
        e.end = c.end;
        e.attack = c.attackEnd;
        e.decay = c.decayEnd;
        e.release = c.releaseStart;
        // The result is true only when the envelope needed no change.
        EXPECT_EQ (PadEnvelope::repairAbsolute (e), c.untouched) << c.name;

        // With a NaN attack only the return value is checked, not the repaired order.
        if (! std::isnan (c.attackEnd))
        {
            EXPECT_TRUE (e.isValid()) << c.name;
        }
    }
}

TEST (PadRegion, SnappedEndKeepsOrHalvesTheLength)
{
    PadRegion region (PadEnvelope (0.0f, 0.5f, 0.2f, 0.1f, 1.0f, 0.1f));
    EXPECT_TRUE (region.setEnd (0.4f));
    EXPECT_FLOAT_EQ (region.getEnvelope().end, 0.5f) << "0.4 still snaps to a half";

    // 0.3 snaps to 0.25, half the old length, so the stages halve too: attack 0.2 to 0.1, decay
    // and release 0.1 to 0.05.
    EXPECT_FALSE (region.setEnd (0.3f));
    EXPECT_FLOAT_EQ (region.getEnvelope().end, 0.25f);
    EXPECT_FLOAT_EQ (region.getEnvelope().attack, 0.1f);
    EXPECT_FLOAT_EQ (region.getEnvelope().decay, 0.05f);
    EXPECT_FLOAT_EQ (region.getEnvelope().release, 0.05f);
}

TEST (PadRegion, StartDraggedPastTheEndStopsBeforeIt)
{
    PadEnvelope unsnapped (0.2f, 0.6f, 0.0f, 0.0f, 1.0f, 0.0f);
    // Without snapping, the minimum length alone decides where the start stops.
    unsnapped.snapLength = false;
    PadRegion region (unsnapped);
    EXPECT_FALSE (region.setStart (0.8f));
    EXPECT_FLOAT_EQ (region.getEnvelope().start, 0.6f - region.getMinimumLength());
    EXPECT_GE (region.getEnvelope().getLength(), region.getMinimumLength() - 1e-6f);
}

TEST (PadRegion, SettersIgnoreValuesOutsideTheUnitRange)
{
    PadRegion region;
    region.setSustain (1.5f);
    EXPECT_EQ (region.getEnvelope().sustain, 1.0f);
    region.setSustain (0.25f);
    EXPECT_EQ (region.getEnvelope().sustain, 0.25f);
    region.setMinimumLength (3.0f);
    EXPECT_EQ (region.getMinimumLength(), 1.0f);
}

TEST (PadRegion, EmptyRegionSnapsWithoutHalvingForever)
{
    // Start equals end, so the length is zero and halving it can never reach a different length;
    // the call must still return.
    PadEnvelope empty (0.5f, 0.5f, 0.1f, 0.1f, 1.0f, 0.1f);
    PadRegion region (empty);
    auto candidate = empty;
    EXPECT_FALSE (region.snapLength (candidate, true));
    EXPECT_EQ (candidate.attack, 0.0f);

    // The end lies before the start, a length of -0.5.
    PadEnvelope backwards (0.7f, 0.2f, 0.0f, 0.0f, 1.0f, 0.0f);
    PadRegion reversedRegion (backwards);
    candidate = backwards;
    EXPECT_FALSE (reversedRegion.snapLength (candidate, false));
}

TEST (PadSequence, LengthIsInTicksOfFiveHundredPerBeat)
{
    marlowfen_engine::PadSequence sequence (4.0);
    EXPECT_EQ (sequence.lengthTicks, 2000.0);
    EXPECT_EQ (sequence.lastPosition, -1.0);
    EXPECT_TRUE (sequence.events.empty());

    // The fourth value is padIndex, read back from the copy below.
    sequence.events.push_back ({ 0, true, false, 3, 250.0 });
    const auto copy = sequence;
    EXPECT_EQ (copy.events.size(), 1u);
    EXPECT_EQ (copy.events[0].padIndex, 3);
}

} // namespace pad_envelope_test
