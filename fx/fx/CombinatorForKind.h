#pragma once

#include "base/core/Ref.h"
#include "fx/fx/TweakCombinator.h"

namespace fx
{

/** The combinator an effect's tweak of that kind gets: booleans any-on, numbers the mean, other
    kinds none. */
core::Ref<TweakCombinator> combinatorForKind (int kind);

} // namespace fx
