#pragma once

#include "fx/fx/CombinableTweak.h"
#include "fx/fx/TweakCombinator.h"

namespace fx
{

/** Input 0 when it is set, else the result as it was; always reports a result. */
class FakeTweakCombinator final : public TweakCombinator
{
public:
    bool combine (const CombinableTweak& inputs, double& result) const override
    {
        if (inputs.hasValue (0))
            result = inputs.getValue (0);
        return true;
    }
};

} // namespace fx
