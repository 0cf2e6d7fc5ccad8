#pragma once

#include <GL/glx.h>

namespace video::gl_entry_points
{

/** A GL entry point by name, for the few the renderer's own GL loading does not give us. */
template <typename Function>
Function lookUp (const char* name)
{
    return reinterpret_cast<Function> (glXGetProcAddressARB (reinterpret_cast<const GLubyte*> (name)));
}

/** Whether the current context's GL is at least major.minor or names the extension: GLX hands out
    entry points whether or not the GL behind them has them, so only these tell. */
bool currentGlHas (int major, int minor, const char* extension);

} // namespace video::gl_entry_points
