#include "video/render/OutputWindowCopy.h"

#include "video/core/GlEntryPoints.h"
#include "video/sources/FxPass.h"
#include "video/sources/Plane.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreViewport.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

namespace video
{

namespace output_window_copy
{
/** The framebuffer entry points, looked up once: Ogre's GL render system loads its own. */
struct Functions
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool available() const
    {
        return genFramebuffers != nullptr && deleteFramebuffers != nullptr && bindFramebuffer != nullptr
            && framebufferTexture2D != nullptr && checkFramebufferStatus != nullptr && blitFramebuffer != nullptr;
    }
};

using gl_entry_points::lookUp;

const Functions& functions()
{
    static const Functions gl = [] {
        Functions f;
        f.genFramebuffers = lookUp<PFNGLGENFRAMEBUFFERSPROC> ("glGenFramebuffers");
        f.deleteFramebuffers = lookUp<PFNGLDELETEFRAMEBUFFERSPROC> ("glDeleteFramebuffers");
        f.bindFramebuffer = lookUp<PFNGLBINDFRAMEBUFFERPROC> ("glBindFramebuffer");
        f.framebufferTexture2D = lookUp<PFNGLFRAMEBUFFERTEXTURE2DPROC> ("glFramebufferTexture2D");
        f.checkFramebufferStatus = lookUp<PFNGLCHECKFRAMEBUFFERSTATUSPROC> ("glCheckFramebufferStatus");
        f.blitFramebuffer = lookUp<PFNGLBLITFRAMEBUFFERPROC> ("glBlitFramebuffer");
        return f;
    }();
    return gl;
}

/** Of the current context: GLX hands out entry points whether or not the GL behind them has them,
    so the version (3.0 has them) or the extension decides. */
bool hasFramebufferObjects()
{
    return functions().available() && gl_entry_points::currentGlHas (3, 0, "GL_ARB_framebuffer_object");
}
} // namespace output_window_copy

OutputWindowCopy::OutputWindowCopy (Ogre::RenderWindow& shownIn, Ogre::Viewport& plane, Ogre::Viewport& behind)
    : window (shownIn), planeViewport (plane), background (behind), scene (*plane.getCamera()->getSceneManager())
{
    scene.addRenderQueueListener (this);
}

OutputWindowCopy::~OutputWindowCopy()
{
    scene.removeRenderQueueListener (this);
}

bool OutputWindowCopy::windowDrawing (Plane& plane, const FxPass* shown)
{
    copying = false;
    GLuint texture = 0;
    if (shown == nullptr || ! showsTheSame (plane, *shown))
        return false;
    shown->getTexture()->getCustomAttribute ("GLID", &texture);
    // The window's context current, where the copy's object lives; Ogre draws the window next.
    Ogre::Root::getSingleton().getRenderSystem()->_setRenderTarget (&window);
    if (texture == 0 || ! attach (texture))
        return false;
    width = shown->getWidth();
    height = shown->getHeight();
    // The copy covers the window whole: nothing is left for the clears to do, nor for the quad.
    plane.hide();
    clearsBefore = { planeViewport.getClearEveryFrame(), planeViewport.getClearBuffers(), background.isAutoUpdated() };
    planeViewport.setClearEveryFrame (false);
    background.setAutoUpdated (false);
    copying = true;
    return true;
}

void OutputWindowCopy::preRenderQueues()
{
    if (! copying || scene.getCurrentViewport() != &planeViewport)
        return;
    const auto& gl = output_window_copy::functions();
    // Ogre bound the window's own framebuffer for drawing and reading as it set the viewport.
    gl.bindFramebuffer (GL_READ_FRAMEBUFFER, object);
    // The scissor would clip the copy; Ogre keeps its state cached, so it is put back as it was.
    const bool scissored = glIsEnabled (GL_SCISSOR_TEST) == GL_TRUE;
    glDisable (GL_SCISSOR_TEST);
    // Ogre keeps a render texture's top row first, a window's bottom row: turned over.
    gl.blitFramebuffer (0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissored)
        glEnable (GL_SCISSOR_TEST);
    gl.bindFramebuffer (GL_READ_FRAMEBUFFER, 0);
}

void OutputWindowCopy::windowDrawn (Plane& plane)
{
    if (! copying)
        return;
    detach(); // the window's context is still the current one
    plane.show();
    planeViewport.setClearEveryFrame (clearsBefore.planeCleared, clearsBefore.planeBuffers);
    background.setAutoUpdated (clearsBefore.backgroundDrawn);
    copying = false;
}

void OutputWindowCopy::release()
{
    if (object == 0)
        return;
    Ogre::Root::getSingleton().getRenderSystem()->_setRenderTarget (&window);
    output_window_copy::functions().deleteFramebuffers (1, &object);
    object = 0;
}

bool OutputWindowCopy::showsTheSame (const Plane& plane, const FxPass& shown) const
{
    const int windowWidth = (int) window.getWidth(), windowHeight = (int) window.getHeight();
    return plane.isShown() && shown.getTexture() != nullptr && shown.showsPictureAsItIs() && shown.getWidth() == windowWidth
           && shown.getHeight() == windowHeight && planeViewport.getActualLeft() == 0 && planeViewport.getActualTop() == 0
           && planeViewport.getActualWidth() == windowWidth && planeViewport.getActualHeight() == windowHeight;
}

bool OutputWindowCopy::attach (unsigned int texture)
{
    const auto read = framebuffer();
    if (read == 0)
        return false;
    const auto& gl = output_window_copy::functions();
    gl.bindFramebuffer (GL_READ_FRAMEBUFFER, read);
    gl.framebufferTexture2D (GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = gl.checkFramebufferStatus (GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.bindFramebuffer (GL_READ_FRAMEBUFFER, 0);
    if (! complete)
        detach();
    return complete;
}

void OutputWindowCopy::detach()
{
    const auto& gl = output_window_copy::functions();
    gl.bindFramebuffer (GL_READ_FRAMEBUFFER, object);
    gl.framebufferTexture2D (GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.bindFramebuffer (GL_READ_FRAMEBUFFER, 0);
}

unsigned int OutputWindowCopy::framebuffer()
{
    if (! looked)
    {
        looked = true;
        if (output_window_copy::hasFramebufferObjects())
            output_window_copy::functions().genFramebuffers (1, &object);
    }
    return object;
}

} // namespace video
