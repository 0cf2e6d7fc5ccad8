#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Ogre
{
class LogManager;
class OverlaySystem;
class Root;
class RenderWindow;
} // namespace Ogre

namespace video
{

class ResourceArchiveFactory;

/** Ogre on OpenGL for one run of the render thread: its log, its root with the GL render system,
    a hidden 64 by 64 window that holds the GL context the render targets draw with, and the
    built-in shaders in the resource group "Popular", their programs parsed and ready to load. Built,
    used and destroyed on the render thread only; one at a time in a process (Ogre's root is a
    singleton). Construction throws (Ogre's exceptions or std::runtime_error) when Ogre cannot
    start. */
class RenderEngine
{
public:
    RenderEngine (const juce::File& logFile, bool vsync);
    ~RenderEngine();

    Ogre::Root& getRoot() const noexcept { return *root; }

    /** Draws every active render target once. */
    void renderOneFrame();

    /** Writes a line to the render log; nothing while no engine exists. Render thread. */
    static void log (const juce::String& text);
    /** The overlays drawn over the viewports of the scene managers that listen to it (the
        titler's); null while no renderer runs. Render thread. */
    static Ogre::OverlaySystem* getOverlaySystem() noexcept;

private:
    void keepResourceLoadingOnThisThread();
    void useOpenGl (bool vsync);
    void createContextWindow();
    void registerBuiltInShaders();

    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<ResourceArchiveFactory> archiveFactory; // outlives the root, which holds its archives
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::OverlaySystem> overlaySystem; // made after the root, given up before it
    Ogre::RenderWindow* contextWindow = nullptr; // the root's

    JUCE_DECLARE_NON_COPYABLE (RenderEngine)
};

} // namespace video
