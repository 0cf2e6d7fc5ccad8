/*
 * Combines several sources into one value by root mean square, so 0.6 and 0.8 give sqrt (1.0 / 2)
 * = 0.707, and a single -0.5 gives 0.5 because squaring drops the sign.
 */
#pragma once

#include "fx/fx/CombinableTweak.h"
#include "fx/fx/TweakCombinator.h"

#include <cmath>

namespace fx
{

/** The root mean square of the set inputs. */
class RMSTweakCombinator final : public TweakCombinator
{
public:
    bool combine (const CombinableTweak& inputs, double& result) const override
    {
        double squares = 0.0;
        int count = 0;
        for (int i = 0; i < inputs.getNumValues(); ++i)
            if (inputs.hasValue (i))
            {
                squares += inputs.getValue (i) * inputs.getValue (i);
                ++count;
            }
        result = count > 0 ? std::sqrt (squares / count) : 0.0;
        return count > 0;
    }
};

} // namespace fx
