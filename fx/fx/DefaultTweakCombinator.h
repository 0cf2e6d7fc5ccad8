/*
 * Multiplies the inputs that are set, so a single 0 among them brings the result to 0.
 */
#pragma once

#include "fx/fx/CombinableTweak.h"
#include "fx/fx/TweakCombinator.h"

namespace fx
{

/** The product of the set inputs. */
class DefaultTweakCombinator final : public TweakCombinator
{
public:
    bool combine (const CombinableTweak& inputs, double& result) const override
    {
        // Starting at 1 lets a lone input of 0.6 pass unchanged; with none set, result is not
        // written.
        double product = 1.0;
        bool any = false;
        for (int i = 0; i < inputs.getNumValues(); ++i)
            if (inputs.hasValue (i))
            {
                product *= inputs.getValue (i);
                any = true;
            }
        if (any)
            result = product;
        return any;
    }
};

} // namespace fx
