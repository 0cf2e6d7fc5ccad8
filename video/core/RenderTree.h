#pragma once

#include "video/core/CommandHandler.h"

#include <juce_graphics/juce_graphics.h>

namespace Ogre
{
class Root;
}

namespace video
{

/** What the render thread drives: the scene it draws and the commands that change it. Every call
    but loadSlot and settingChanged comes on the render thread, with the render lock held during
    passes. Ogre's exceptions may escape any call made on the render thread: it catches and
    reports them. */
class RenderTree : public CommandHandler
{
public:
    /** After Ogre is up and a GL context exists: build outputs, scene managers, cameras and planes.
        False stops the render thread before its first frame. */
    virtual bool createScene (Ogre::Root& root) = 0;

    /** Once per pass before the commands run: true while anything is shown, i.e. worth drawing. */
    virtual bool update() = 0;

    /** True when the picture changed since the last drawn frame. */
    virtual bool isDirty() const = 0;
    virtual void setDirty (bool shouldBeDirty) = 0;

    /** Render thread, between passes: whether what the tree shows moves (a playing source, a titler, a
        recording, an animated FX), so that it is drawn at the output's pace though nothing is
        posted; a still picture is drawn again only when it changes. A tree that cannot tell is
        drawn at the pace. */
    virtual bool showsSomethingLive() const { return true; }

    /** After each pass of the paced loop, under the render lock: prepares one more thing that a
        later pass would otherwise prepare in its midst, such as a program the driver compiles
        when it first draws with it; false when nothing is left to prepare for what the tree
        shows. It is asked again after every pass, as a change may bring more within reach, so
        that answer must come cheaply. A tree showing something that moves does nothing and
        answers true: a step may hold the render thread for longer than a frame. */
    virtual bool warmUpStep() { return false; }

    /** Before Ogre goes: release every Ogre object the tree holds. */
    virtual void shutDown() = 0;

    /** Message or render thread, while the loop runs: opens the source for uri on the calling
        thread and posts its installation to the render thread. False when the slot cannot take it. */
    virtual bool loadSlot (int slot, const juce::String& uri, bool flagA, bool flagB) = 0;

    /** Message thread, under the render lock: every setting the core is given, before the core's own. */
    virtual void settingChanged (const juce::String& key, const juce::String& value) = 0;

    /** Message thread: where a hosted output window now lies (relative to its top-level window)
        and whether it shows. Only stored: the render thread takes them at its next pass. */
    virtual void outputWindowMovedOrResized (void* /*handle*/, juce::Rectangle<int> /*area*/) {}
    virtual void outputWindowVisibilityChanged (void* /*handle*/, bool /*visible*/) {}

    /** Render thread, under the render lock: a hosted window moved, was resized or re-created since
        the last pass; the outputs take their windows' new sizes. */
    virtual void outputWindowsChanged() {}
};

} // namespace video
