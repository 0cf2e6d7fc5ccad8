/*
 * Makes a new combinator on each call, so callers share no instance, and returns a null reference
 * for kinds without one, which callers must expect.
 */
#include "fx/fx/CombinatorForKind.h"

#include "fx/fx/BoolTweakCombinator.h"
#include "fx/fx/MeanTweakCombinator.h"
#include "fx/fx/Tweak.h"

namespace fx
{

core::Ref<TweakCombinator> combinatorForKind (int kind)
{
    if (kind == TweakInfo::boolean)
        return core::Ref<TweakCombinator> (new BoolTweakCombinator());
    if (kind == TweakInfo::real || kind == TweakInfo::bipolar)
        return core::Ref<TweakCombinator> (new MeanTweakCombinator());
    return nullptr;
}

} // namespace fx
