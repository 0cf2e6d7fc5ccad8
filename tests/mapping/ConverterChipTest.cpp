/*
 * Feeds tables of values to converter chips and to the rounding and clamping helpers, and compares
 * the results. Each chip case has a name, a function that makes the chip, and steps that set one
 * input pin and list the outputs expected from it. A chip keeps its settings from step to step, so
 * the order of the steps is part of the test. Many rows sit on limits: halves, empty ranges,
 * values outside a range, and the ends of the 32-bit integers.
 */
#include "mapping/chips/ChipMath.h"
#include "mapping/chips/FactorChip.h"
#include "mapping/chips/NormalDiscretize.h"
#include "mapping/chips/NormalInRange.h"
#include "mapping/chips/NormalInvert.h"
#include "mapping/chips/NormalMap.h"
#include "mapping/chips/NormalMapToIncDecSelector.h"
#include "mapping/chips/NormalMapToInteger.h"
#include "mapping/chips/NormalMapToPolar.h"
#include "mapping/chips/NormalMapToSelector.h"
#include "mapping/chips/ValueConverter.h"

#include "tests/mapping/ChipSequence.h"

#include <gtest/gtest.h>

#include <limits>

namespace converter_chip_test
{

using namespace mapping;

using mapping_test::Case;
using mapping_test::make;

// A step reads as pin, value, expected outputs. For the inverter, input 0.25 gives 0.25; switching
// it on gives 1 - 0.25 = 0.75 with no new input, and switching it off gives 0.25 again. Steps that
// set a range often list no output, and the next input shows the effect. Moving or adding a step
// can therefore change what the later ones should give.
TEST (ConverterChipTest, EveryConverterTurnsInputSequencesIntoItsOutputs)
{
    // Some rows worked out. Discretizing 0.25 gives 2 and 0.75 gives 8, as 2.5 and 7.5 round to
    // the even neighbour; with 100 intervals 0.75 gives 75. A range of no width, such as "0.1
    // 0.1", gives the start of the target range instead of dividing by zero. Integer factor wraps:
    // 65536 * 65536 is 2 to the power 32, which leaves 0. Polar factor clamps: 0.8 * 2 = 1.6
    // becomes 1. The absolute value of -2147483648 stays negative, as its positive does not fit in
    // 32 bits.
    const std::vector<Case> cases {
        { "invert", make<NormalInvert>(), { { "input", "0.25", { "output=0.25" } }, { "on", "on", { "output=0.75" } }, { "on", "off", { "output=0.25" } } } },
        { "map", [] { return new NormalMap ([] (double v) { return v * v; }); }, { { "input", "0.5", { "output=0.25" } } } },
        { "discretize to integer", make<NormalDiscretizeToInteger>(),
          { { "input", "0.25", { "output=2" } }, { "input", "0.75", { "output=8" } }, { "intervals", "100", { "output=75" } },
            { "intervals", "2147483647", { "output=1610612735" } }, { "input", "1", { "output=2147483647" } } } },
        { "discretize to selector", make<NormalDiscretizeToSelector>(), { { "input", "0.25", { "output=2" } }, { "input", "0.35", { "output=4" } } } },
        { "map to integer", make<NormalMapToInteger>(),
          { { "input", "0.5", { "output=63" } }, { "input", "0.75", { "output=-32" } }, { "input", "1", { "output=-1" } },
            { "input", "0.500004", { "output=63" } }, { "input", "0", { "output=0" } }, { "forwardNormalRange", "0.2 0.3", {} },
            { "input", "0.1", { "output=0" } }, { "forwardNormalRange", "0.1 0.1", {} }, { "input", "0.1", { "output=0" } },
            { "forwardIntegerRange", "5 9", {} }, { "input", "0.1", { "output=5" } } } },
        { "map to selector", make<NormalMapToSelector>(),
          { { "input", "0.5", { "output=50" } }, { "input", "0.005", { "output=0" } }, { "normalRange", "0.5 0.5", {} },
            { "input", "0.9", { "output=0" } }, { "normalRange", "0 0.001", {} }, { "input", "1", { "output=100000" } },
            { "selectorRange", "0 2147483647", {} }, { "input", "1", { "output=2147483647" } } } },
        { "inc/dec selector", make<NormalMapToIncDecSelector>(),
          { { "input", "1", { "decOutput=1" } }, { "input", "0.25", { "incOutput=32" } }, { "input", "0.75", { "decOutput=32" } },
            { "forwardNormalRange", "0.5 0", {} }, { "input", "0.25", { "incOutput=32" } }, { "backwardNormalRange", "2 3", {} },
            { "forwardNormalRange", "2 3", {} }, { "input", "0.7", { "incOutput=0" } } } },
        { "inc/dec at the integer limit", make<NormalMapToIncDecSelector>(),
          { { "backwardSelectorRange", "-2147483648 -1", {} }, { "forwardNormalRange", "2 3", {} }, { "input", "0.5", { "decOutput=2147483647" } } } },
        { "in range", make<NormalInRange>(),
          { { "input", "0.5", { "output=on" } }, { "range begin", "0.6", { "output=off" } }, { "range end", "0.2", { "output=off" } },
            { "input", "0.4", { "output=off" } } } },
        { "center", make<NormalCenter>(), { { "input", "0", { "output=-1" } }, { "input", "0.75", { "output=0.5" } } } },
        { "map to polar", make<NormalMapToPolar>(),
          { { "input", "0", { "output=-1" } }, { "input", "0.5", { "output=0" } }, { "input", "1", { "output=1" } },
            { "input", "0.25", { "output=-0.5" } }, { "negativeNormalRange", "0.5 0", {} }, { "input", "0.25", { "output=0" } },
            { "positiveNormalRange", "0.5 0.5", {} }, { "input", "0.5", { "output=0" } } } },
        { "polar sign", make<PolarSign>(), { { "input", "-0.1", { "output=off" } }, { "input", "0", { "output=on" } } } },
        { "polar abs", make<PolarAbs>(), { { "input", "-0.5", { "output=0.5" } } } },
        { "polar norm", make<PolarNorm>(), { { "input", "-1", { "output=0" } }, { "input", "0.5", { "output=0.75" } } } },
        { "integer factor", make<IntegerFactor>(),
          { { "input", "65536", { "output=65536" } }, { "factor", "65536", { "output=0" } }, { "factor", "-1", { "output=-65536" } } } },
        { "integer normal factor", make<IntegerNormalFactor>(), { { "input", "3", { "output=1" } }, { "factor", "0.25", { "output=0.75" } }, { "factor", "-1", { "output=0" } } } },
        { "normal factor", make<NormalFactor>(), { { "input", "0.5", { "output=0.5" } }, { "factor", "3", { "output=1" } } } },
        { "polar factor", make<PolarFactor>(), { { "input", "0.8", { "output=0.8" } }, { "factor", "2", { "output=1" } }, { "factor", "-2", { "output=-1" } } } },
        { "rounded normal integer factor", make<RoundedNormalIntegerFactor>(),
          { { "input", "5", { "output=5" } }, { "factor", "0.5", { "output=2" } }, { "input", "7", { "output=4" } } } },
        { "integer abs", make<IntegerAbs>(),
          { { "input", "-5", { "output=5" } }, { "input", "-2147483648", { "output=-2147483648" } }, { "input", "2147483647", { "output=2147483647" } } } },
        { "integer sign", make<IntegerSign>(), { { "input", "-1", { "output=off" } }, { "input", "0", { "output=on" } } } },
        { "round double", make<RoundDoubleToInteger>(),
          { { "input", "2.5", { "output=2" } }, { "input", "-1.5", { "output=-2" } }, { "input", "1e300", { "output=2147483647" } },
            { "input", "-1e300", { "output=-2147483648" } } } },
    };

    // Every case goes through the same helper, so a new chip needs a row in the table and no code
    // here.
    mapping_test::runSequences (cases);
}

TEST (ConverterChipTest, RoundingTakesHalvesToTheEvenNeighbourAndHoldsToTheIntegerRange)
{
    // At 2147483646.5 the even neighbour is the lower one, so the result stays one below the
    // limit. Values beyond either end, infinity included, stop at that end. NaN has no nearest
    // integer and is given as 0.
    const std::pair<double, std::int32_t> cases[] = {
        { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 }, { -1.5, -2 }, { -2.5, -2 }, { 0.49999999, 0 }, { 2.5000001, 3 },
        { 2147483646.5, 2147483646 }, { 2147483647.0, 2147483647 }, { 1e20, 2147483647 }, { -2147483648.5, std::numeric_limits<std::int32_t>::min() },
        { -1e20, std::numeric_limits<std::int32_t>::min() }, { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), 2147483647 },
    };

    // The value is added to the message, since the expected integer alone would not tell which row
    // failed: several rows share one.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ (chip_math::roundToInt (value), expected) << value;

    // Every ordered comparison with NaN is false, so a plain clamp could let it through. Here it
    // has to come out as the lower bound.
    EXPECT_EQ (chip_math::clampValue (std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0), 0.0);
}

} // namespace converter_chip_test
