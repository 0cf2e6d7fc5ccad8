/*
 * Answers whether the current GL context offers a feature, first from its version string and
 * failing that from its extension string.
 */
#include "video/core/GlEntryPoints.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace video::gl_entry_points
{

bool currentGlHas (int major, int minor, const char* extension)
{
    const auto* version = reinterpret_cast<const char*> (glGetString (GL_VERSION));
    const auto* extensions = reinterpret_cast<const char*> (glGetString (GL_EXTENSIONS));
    int versionMajor = 0, versionMinor = 0;
    const bool readVersion = version != nullptr && std::sscanf (version, "%d.%d", &versionMajor, &versionMinor) == 2;
    // For a wanted 3.3, a 4.1 context passes on its major alone; 3.2 must name the extension.
    const bool modern = readVersion && (versionMajor > major || (versionMajor == major && versionMinor >= minor));
    return modern || (extensions != nullptr && std::strstr (extensions, extension) != nullptr);
}

} // namespace video::gl_entry_points
