#include "video/core/GpuTimer.h"

#include "video/core/GlEntryPoints.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

namespace video
{

namespace gpu_timer
{
/** The query entry points, looked up once: Ogre's GL render system loads its own. */
struct Functions
{
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLDELETEQUERIESPROC deleteQueries = nullptr;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTIVPROC getQueryObjectiv = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC getQueryObjectui64v = nullptr;

    bool available() const
    {
        return genQueries != nullptr && deleteQueries != nullptr && beginQuery != nullptr && endQuery != nullptr
            && getQueryObjectiv != nullptr && getQueryObjectui64v != nullptr;
    }
};

using gl_entry_points::lookUp;

const Functions& functions()
{
    static const Functions gl = [] {
        Functions f;
        f.genQueries = lookUp<PFNGLGENQUERIESPROC> ("glGenQueries");
        f.deleteQueries = lookUp<PFNGLDELETEQUERIESPROC> ("glDeleteQueries");
        f.beginQuery = lookUp<PFNGLBEGINQUERYPROC> ("glBeginQuery");
        f.endQuery = lookUp<PFNGLENDQUERYPROC> ("glEndQuery");
        f.getQueryObjectiv = lookUp<PFNGLGETQUERYOBJECTIVPROC> ("glGetQueryObjectiv");
        f.getQueryObjectui64v = lookUp<PFNGLGETQUERYOBJECTUI64VPROC> ("glGetQueryObjectui64v");
        return f;
    }();
    return gl;
}

/** A GL whose version or extensions lack timer queries answers errors, never a time. */
bool hasTimerQueries()
{
    static const bool has = [] {
        return functions().available() && gl_entry_points::currentGlHas (3, 3, "GL_ARB_timer_query");
    }();
    return has;
}
} // namespace gpu_timer

GpuTimer::GpuTimer()
{
    if (gpu_timer::hasTimerQueries())
        gpu_timer::functions().genQueries (1, &query);
}

GpuTimer::~GpuTimer()
{
    if (query == 0)
        return;
    if (running)
        end();
    gpu_timer::functions().deleteQueries (1, &query);
}

void GpuTimer::begin()
{
    if (query == 0 || running || pending)
        return;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {} // errors of others are not this timer's answer
    gpu_timer::functions().beginQuery (GL_TIME_ELAPSED, query);
    // Only one timer may run at a time: when another does, this stretch is not measured.
    running = glGetError() == GL_NO_ERROR;
}

void GpuTimer::end()
{
    if (! running)
        return;
    gpu_timer::functions().endQuery (GL_TIME_ELAPSED);
    running = false;
    pending = true;
}

std::optional<double> GpuTimer::takeMilliseconds()
{
    if (! pending)
        return std::nullopt;
    const auto& gl = gpu_timer::functions();
    GLint done = 0;
    gl.getQueryObjectiv (query, GL_QUERY_RESULT_AVAILABLE, &done);
    if (done == 0)
        return std::nullopt;
    GLuint64 nanoseconds = 0;
    gl.getQueryObjectui64v (query, GL_QUERY_RESULT, &nanoseconds);
    pending = false;
    return (double) nanoseconds / 1.0e6;
}

} // namespace video
