/*
 * Builds filled one- and two-value tweaks in a single expression, so that tests can pass them
 * straight to a setTweak call.
 */
#pragma once

#include "fx/fx/Tweak.h"

namespace fx_test
{

inline fx::MultiTweak<1> valueOf (double v)
{
    fx::MultiTweak<1> tweak;
    tweak.setValue (v, 0);
    return tweak;
}

inline fx::MultiTweak<2> both (double first, double second)
{
    fx::MultiTweak<2> tweak;
    tweak.setValue (first, 0).setValue (second, 1);
    return tweak;
}

inline fx::MultiTweak<2> both (double value)
{
    return both (value, value);
}

} // namespace fx_test
