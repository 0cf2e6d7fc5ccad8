#pragma once

#include "base/core/RefCounted.h"

namespace fx
{

class CombinableTweak;

/** Reduces the set inputs of a combinable tweak to one value, as the target tweakable chooses
    per tweak. Shared through core::Ref. */
class TweakCombinator : public core::RefCounted
{
public:
    /** Writes the result and says whether there was one (a combinator may leave it alone). */
    virtual bool combine (const CombinableTweak& inputs, double& result) const = 0;
};

} // namespace fx
