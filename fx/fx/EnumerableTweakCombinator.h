#pragma once

#include "fx/fx/CombinableTweak.h"
#include "fx/fx/TweakCombinator.h"

namespace fx
{

/** The mean of the set inputs times a count (an enumeration's size). */
class EnumerableTweakCombinator final : public TweakCombinator
{
public:
    explicit EnumerableTweakCombinator (int numEntries) : count (numEntries) {}

    bool combine (const CombinableTweak& inputs, double& result) const override
    {
        double sum = 0.0;
        int set = 0;
        for (int i = 0; i < inputs.getNumValues(); ++i)
            if (inputs.hasValue (i))
            {
                sum += inputs.getValue (i);
                ++set;
            }
        result = set > 0 ? sum / set * count : 0.0;
        return set > 0;
    }

private:
    int count;
};

} // namespace fx
