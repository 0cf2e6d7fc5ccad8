#pragma once

#include "ombra/warp/WarpResult.h"

namespace ombra
{

/** Splits a playback speed into a time-stretch factor and a resampling factor. Three shared
    functions exist (resample only, stretch, hybrid); a warping mode picks one by index. */
class WarpingFunction
{
public:
    static constexpr int numShared = 3;

    virtual ~WarpingFunction() = default;

    /** Maps a speed of 0 or more. Any thread. */
    virtual WarpResult map (float speed) const = 0;

    /** Maps |speed|; a set sign bit (including -0) marks the result reversed. Any thread. */
    static WarpResult mapSigned (const WarpingFunction& function, float speed);

    /** The shared function at 0 (resample), 1 (stretch, 0.1 to 2) or 2 (hybrid, 1/3 to 5/3);
        null for any other index. Any thread. */
    static const WarpingFunction* getShared (int index);

    /** The table index of a warping mode: 0 and 1 stand for themselves, any other mode is 2. */
    static int indexForMode (int mode) noexcept { return mode == 0 || mode == 1 ? mode : 2; }

private:
    LiveInstances<WarpingFunction> live;
};

} // namespace ombra
