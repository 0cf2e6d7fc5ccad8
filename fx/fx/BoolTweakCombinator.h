/*
 * Folds the set inputs into one switch value and reports by its return value whether there was
 * anything to combine.
 */
#pragma once

#include "fx/fx/CombinableTweak.h"
#include "fx/fx/TweakCombinator.h"

namespace fx
{

/** On (1) when any set input is on, else off (0). */
class BoolTweakCombinator final : public TweakCombinator
{
public:
    bool combine (const CombinableTweak& inputs, double& result) const override
    {
        bool any = false, on = false;
        for (int i = 0; i < inputs.getNumValues(); ++i)
            if (inputs.hasValue (i))
            {
                any = true;
                on = on || inputs.getBool (i);
            }
        // With no input set, the caller's result stays untouched; inputs that are set but off do
        // write 0.
        if (any)
            result = on ? 1.0 : 0.0;
        return any;
    }
};

} // namespace fx
