// Mesa's driver and Ogre's GL render system are unloaded when the renderer shuts down; what they
// leak (their own allocations, never ours) would then be reported against unknown modules that no
// suppression can name. Kept loaded for the test process, the leak checker sees whose they are.
#include <dlfcn.h>

namespace video_test
{
namespace keep_graphics_libraries_loaded
{

const bool loaded = [] {
    for (const char* library : { "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", CALDERWAVE_OGRE_GL_PLUGIN })
        dlopen (library, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

} // namespace keep_graphics_libraries_loaded
} // namespace video_test
