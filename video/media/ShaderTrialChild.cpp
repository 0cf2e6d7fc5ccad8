// The child's side of a shader trial: a hidden GL context of its own, the file rewritten as the
// renderer rewrites it, compiled, linked and drawn once. Apart from the unity build: Xlib's and
// GL's macros.
#include "video/media/ShaderDescription.h"
#include "video/media/ShaderTrial.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdio>

namespace video
{

namespace shader_trial_child
{
constexpr int size = 64;

/** Compiles one stage; false with nothing attached when the compiler refuses it. */
bool attachStage (GLuint program, GLenum stage, const juce::String& source)
{
    if (source.isEmpty())
        return true;
    const auto shader = glCreateShader (stage);
    const auto text = source.toStdString();
    const char* lines = text.c_str();
    glShaderSource (shader, 1, &lines, nullptr);
    glCompileShader (shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv (shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        glAttachShader (program, shader);
    return compiled == GL_TRUE;
}

/** The file's programs built and drawn on a full square; false when the compiler refused them. */
bool draw (const ShaderDescription::Programs& programs)
{
    const auto program = glCreateProgram();
    if (! attachStage (program, GL_FRAGMENT_SHADER, programs.fragment) || ! attachStage (program, GL_VERTEX_SHADER, programs.vertex))
        return false;
    glLinkProgram (program);
    GLint linked = GL_FALSE;
    glGetProgramiv (program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return false;
    glViewport (0, 0, size, size);
    glUseProgram (program);
    glBegin (GL_TRIANGLE_STRIP);
    glVertex2f (-1.0f, -1.0f);
    glVertex2f (1.0f, -1.0f);
    glVertex2f (-1.0f, 1.0f);
    glVertex2f (1.0f, 1.0f);
    glEnd();
    // The draw is done only once its pixels are: a hang shows here.
    glFinish();
    return true;
}
} // namespace shader_trial_child

int ShaderTrial::runInChild (const juce::String& path)
{
    const auto programs = ShaderDescription::readPrograms (juce::File (path));
    auto* display = XOpenDisplay (nullptr);
    const int configAttributes[] = { GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                                     GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None };
    int count = 0;
    auto* configs = display != nullptr ? glXChooseFBConfig (display, DefaultScreen (display), configAttributes, &count) : nullptr;
    if (configs == nullptr || count == 0)
    {
        std::puts ("no-context");
        return 0;
    }

    const int bufferAttributes[] = { GLX_PBUFFER_WIDTH, shader_trial_child::size, GLX_PBUFFER_HEIGHT, shader_trial_child::size, None };
    const auto buffer = glXCreatePbuffer (display, configs[0], bufferAttributes);
    auto context = glXCreateNewContext (display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree (configs);
    if (context == nullptr || ! glXMakeContextCurrent (display, buffer, buffer, context))
    {
        std::puts ("no-context");
        return 0;
    }

    std::puts (shader_trial_child::draw (programs) ? "drawn" : "refused");
    std::fflush (stdout);
    glXMakeContextCurrent (display, None, None, nullptr);
    glXDestroyContext (display, context);
    glXDestroyPbuffer (display, buffer);
    XCloseDisplay (display);
    return 0;
}

} // namespace video
