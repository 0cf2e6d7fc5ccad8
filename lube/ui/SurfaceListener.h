#pragma once

#include "lube/ui/Orientation.h"

namespace lube
{

class Surface;
class Style;

/** Told when a surface's style or orientation changes, on the thread that changed it. */
class SurfaceListener
{
public:
    virtual ~SurfaceListener() = default;

    virtual void surfaceStyleChanged (Surface* surface, const Style& style) = 0;
    virtual void surfaceOrientationChanged (Surface* surface, Orientation orientation) = 0;
};

} // namespace lube
