/*
 * Decodes an encoder value into one signed number by trying the forward pair of ranges, then the
 * backward pair, and stopping at the first match.
 */
#include "mapping/chips/NormalMapToInteger.h"

#include "mapping/chips/ChipMath.h"

namespace mapping
{

NormalMapToInteger::NormalMapToInteger()
{
    addInput ("backwardIntegerRange", backwardIntegerRange, "-64 -1");
    addInput ("backwardNormalRange", backwardNormalRange, "0.5 1");
    addInput ("forwardIntegerRange", forwardIntegerRange, "0 63");
    addInput ("forwardNormalRange", forwardNormalRange, "0 0.5");
}

void NormalMapToInteger::process (ChipPin* changed)
{
    // A changed range sends nothing by itself; it takes effect with the next store into the input.
    if (changed != input)
        return;

    const double v = input->get();

    for (const auto& [normals, integers] : { std::pair (forwardNormalRange, forwardIntegerRange), std::pair (backwardNormalRange, backwardIntegerRange) })
    {
        // The test has a tolerance, so a value slightly past a bound can still match.
        if (chip_math::inRangeWithTolerance (v, normals->get (0), normals->get (1)))
        {
            output->set (chip_math::mapOntoIntegers (v, normals->get (0), normals->get (1), integers->get (0), integers->get (1)));
            return;
        }
    }

    output->set (0);
}

} // namespace mapping
