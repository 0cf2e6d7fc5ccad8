#pragma once

#include "fx/fx/Tweakable.h"

namespace fx
{

/** A shaping curve of a macro knob's position, with a setting per macro channel (every tweak holds
    two values). Message thread. */
class Curve : public Tweakable
{
public:
    static constexpr int numChannels = 2;

    virtual double evaluate (double x, int channel) const = 0;
};

} // namespace fx
