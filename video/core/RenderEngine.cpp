#include "video/core/RenderEngine.h"

#include "video/core/ResourceArchive.h"
#include "video/core/ResourceArchiveFactory.h"

#include "platform/x11/InterfaceErrorHandlerKept.h"

#include <OGRE/OgreArchiveManager.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreWorkQueue.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace video
{

namespace render_engine
{
/** Ogre's root and log manager are process-wide singletons: a second engine would trip them. */
std::atomic<bool> engineExists { false };

constexpr const char* openGlName = "OpenGL Rendering Subsystem";

/** The one running engine's overlays (there is at most one engine). */
std::atomic<Ogre::OverlaySystem*> overlays { nullptr };
} // namespace render_engine

RenderEngine::RenderEngine (const juce::File& logFile, bool vsync)
{
    if (render_engine::engineExists.exchange (true))
        throw std::runtime_error ("another renderer is running in this process");

    // What a failure says is copied before the root goes: an exception the GL render system threw
    // points at texts inside that plugin, which the root unloads.
    std::string failure;
    try
    {
        logFile.getParentDirectory().createDirectory();
        logManager = std::make_unique<Ogre::LogManager>();
        logManager->createLog (logFile.getFullPathName().toStdString(), true, false, false);
        root = std::make_unique<Ogre::Root> ("", "", "");
        keepResourceLoadingOnThisThread();
        {
            const platform::InterfaceErrorHandlerKept interfaceHandlerKept;
            useOpenGl (vsync);
            root->initialise (false, "OGRE Render Window");
            createContextWindow();
        }
        registerBuiltInShaders();
        overlaySystem = std::make_unique<Ogre::OverlaySystem>();
        render_engine::overlays.store (overlaySystem.get());
        return;
    }
    catch (const Ogre::Exception& e)
    {
        failure = e.getFullDescription();
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    catch (...)
    {
        failure = "unknown failure";
    }
    overlaySystem.reset();
    root.reset();
    archiveFactory.reset();
    logManager.reset();
    render_engine::engineExists.store (false);
    throw std::runtime_error (failure);
}

RenderEngine::~RenderEngine()
{
    render_engine::overlays.store (nullptr);
    overlaySystem.reset();
    root.reset();
    archiveFactory.reset();
    logManager.reset();
    render_engine::engineExists.store (false);
}

void RenderEngine::keepResourceLoadingOnThisThread()
{
    // Everything loads on the render thread; Ogre's background workers would only add threads
    // (on a machine where the renderer shares two cores) that log through libc's unsafe time zone
    // code alongside the render thread.
    if (auto* workQueue = dynamic_cast<Ogre::DefaultWorkQueueBase*> (root->getWorkQueue()))
        workQueue->setWorkerThreadCount (0);
}

void RenderEngine::useOpenGl (bool vsync)
{
    root->loadPlugin (CALDERWAVE_OGRE_PLUGIN_DIR "/RenderSystem_GL");
    auto* renderSystem = root->getRenderSystemByName (render_engine::openGlName);
    if (renderSystem == nullptr)
        throw std::runtime_error ("Ogre has no OpenGL render system");
    renderSystem->setConfigOption ("Full Screen", "No");
    renderSystem->setConfigOption ("VSync", vsync ? "Yes" : "No");
    renderSystem->setConfigOption ("RTT Preferred Mode", "FBO");
    root->setRenderSystem (renderSystem);
}

void RenderEngine::createContextWindow()
{
    Ogre::NameValuePairList options;
    options["hidden"] = "true";
    options["vsync"] = "false";
    contextWindow = root->createRenderWindow ("video::Core context", 64, 64, false, &options);
    contextWindow->setAutoUpdated (false);
}

void RenderEngine::registerBuiltInShaders()
{
    archiveFactory = std::make_unique<ResourceArchiveFactory>();
    Ogre::ArchiveManager::getSingleton().addArchiveFactory (archiveFactory.get());
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation (ResourceArchive::typeName, ResourceArchive::typeName, ResourceArchive::groupName, false, true);
    groups.initialiseAllResourceGroups(); // parses the program scripts
    Ogre::TextureManager::getSingleton().setVerbose (false);
}

void RenderEngine::renderOneFrame()
{
    root->renderOneFrame();
}

Ogre::OverlaySystem* RenderEngine::getOverlaySystem() noexcept
{
    return render_engine::overlays.load();
}

void RenderEngine::log (const juce::String& text)
{
    if (auto* logs = Ogre::LogManager::getSingletonPtr())
        logs->logMessage (text.toStdString(), Ogre::LML_CRITICAL);
}

} // namespace video
