#pragma once

#include "fx/fx/CombinableTweak.h"
#include "fx/fx/TweakCombinator.h"

namespace fx
{

/** The mean of the set inputs (0 when none is set, reported as no result). */
class MeanTweakCombinator final : public TweakCombinator
{
public:
    bool combine (const CombinableTweak& inputs, double& result) const override
    {
        double sum = 0.0;
        int count = 0;
        for (int i = 0; i < inputs.getNumValues(); ++i)
            if (inputs.hasValue (i))
            {
                sum += inputs.getValue (i);
                ++count;
            }
        result = count > 0 ? sum / count : 0.0;
        return count > 0;
    }
};

} // namespace fx
