#pragma once

#include <OGRE/OgreRenderQueueListener.h>

namespace Ogre
{
class RenderWindow;
class SceneManager;
class Viewport;
} // namespace Ogre

namespace video
{

class FxPass;
class Plane;

/** How the full-screen output's window shows the mixer's picture cheaply. While the mixer's shown
    pass has the window's size and its FX draws it as it is, the window takes the pass's texture
    by a copy of framebuffers (glBlitFramebuffer, nearest, texel for pixel) in place of drawing
    the plane's quad through the FX's shader, and leaves out the clears of its two viewports,
    which the copy covers whole. Any other picture (the corners bent, colours changed, another FX,
    another size, a viewport smaller than the window, a GL without the copy) the quad draws as
    before. The titler's overlays draw over either.

    Framebuffer objects are not shared between GL contexts, textures are: the object is made in
    the window's own context, and the pass's texture attached to it for each copy and let go
    after it, so that a texture the chain made anew (its size changed) is never read through an
    attachment to the one it replaced, nor one the chain gave up kept alive. The copy happens as
    the window's viewport draws (before its render queues), where Ogre has made the window's
    context current, so that it counts as the window's drawing. Render thread only (render side:
    this header brings in Ogre's). */
class OutputWindowCopy : private Ogre::RenderQueueListener
{
public:
    /** The window, the viewport the plane shows in, and the window's background viewport. */
    OutputWindowCopy (Ogre::RenderWindow& window, Ogre::Viewport& planeViewport, Ogre::Viewport& background);
    ~OutputWindowCopy() override;

    /** Before the window draws: when the shown pass's picture copied shows the same as the plane's
        quad, the copy is readied, the plane hidden and the clears left out for this drawing;
        otherwise nothing changes. True when the window copies. */
    bool windowDrawing (Plane& plane, const FxPass* shown);
    /** After the window drew: the plane and the viewports as they were. */
    void windowDrawn (Plane& plane);
    /** Before the window goes: its framebuffer object given up in its context. */
    void release();

private:
    void preRenderQueues() override;

    bool showsTheSame (const Plane& plane, const FxPass& shown) const;
    /** The texture attached to the copy's framebuffer object; false, and nothing attached, when
        the GL cannot read it from there. */
    bool attach (unsigned int texture);
    void detach();
    /** The copy's framebuffer object in the window's context, made at the first copy; 0 when the GL
        has no framebuffer objects. */
    unsigned int framebuffer();

    /** The viewports' clears as they were before a copy left them out. */
    struct Clears
    {
        bool planeCleared = true;
        unsigned int planeBuffers = 0;
        bool backgroundDrawn = true;
    };

    Ogre::RenderWindow& window;
    Ogre::Viewport& planeViewport;
    Ogre::Viewport& background;
    Ogre::SceneManager& scene; // the plane's, whose render queues tell when the viewport draws
    unsigned int object = 0;
    bool looked = false; // whether the window's GL was asked for framebuffer objects
    bool copying = false; // from windowDrawing to windowDrawn
    int width = 0, height = 0; // of the copy
    Clears clearsBefore;
};

} // namespace video
