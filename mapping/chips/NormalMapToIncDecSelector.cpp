/*
 * Splits one encoder value into two unsigned step outputs. The first normal range that contains
 * the value maps it onto its selector range, and the sign of the result, not the range that
 * matched, picks the output.
 */
#include "mapping/chips/NormalMapToIncDecSelector.h"

#include "mapping/chips/ChipMath.h"

#include <limits>

namespace mapping
{

NormalMapToIncDecSelector::NormalMapToIncDecSelector()
{
    addInput ("input", input, "0");
    addOutput ("incOutput", incOutput);
    addOutput ("decOutput", decOutput);
    addInput ("backwardSelectorRange", backwardSelectorRange, "-64 -1");
    addInput ("backwardNormalRange", backwardNormalRange, "0.5 1");
    addInput ("forwardSelectorRange", forwardSelectorRange, "0 63");
    addInput ("forwardNormalRange", forwardNormalRange, "0 0.5");
}

void NormalMapToIncDecSelector::process (ChipPin* changed)
{
    if (changed != input)
        return;

    const double v = input->get();

    // Order matters where ranges touch: with the defaults 0.5 lies in both, and forward wins.
    for (const auto& [normals, selectors] : { std::pair (forwardNormalRange, forwardSelectorRange), std::pair (backwardNormalRange, backwardSelectorRange) })
    {
        if (chip_math::inClosedRange (v, normals->get (0), normals->get (1)))
        {
            const auto steps = chip_math::mapOntoIntegers (v, normals->get (0), normals->get (1), selectors->get (0), selectors->get (1));

            // A result of -3 sends 3 to decOutput. The lowest integer cannot be negated without
            // overflow, so the highest one stands in.
            if (steps >= 0)
                incOutput->set (steps);
            else
                decOutput->set (steps == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -steps);

            return;
        }
    }

    incOutput->set (0);
}

} // namespace mapping
