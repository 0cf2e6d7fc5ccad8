#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreTextureManager.h>

namespace video
{

VideoTextureManager& VideoTextureManager::getInstance()
{
    // Built on first use and kept for the process: textures may be given up during static
    // destruction, long after the render thread has gone.
    static auto* instance = new VideoTextureManager();
    return *instance;
}

std::string VideoTextureManager::makeUniqueName (const std::string& base)
{
    static std::atomic<std::uint64_t> serial { 0 };
    return base + "#" + std::to_string (serial.fetch_add (1) + 1);
}

bool VideoTextureManager::isRenderThread() const noexcept
{
    const auto id = renderThread.load();
    return id != nullptr && id == juce::Thread::getCurrentThreadId();
}

void VideoTextureManager::removeTexture (const std::string& name)
{
    if (isRenderThread())
    {
        removeNow (name);
        return;
    }
    const std::lock_guard<std::mutex> guard (queueLock);
    filling.push_back (name);
}

void VideoTextureManager::removePendingTextures()
{
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        std::swap (filling, draining);
    }
    while (! draining.empty())
    {
        const auto name = std::move (draining.front());
        draining.pop_front();
        removeNow (name);
    }
}

void VideoTextureManager::removeNow (const std::string& name)
{
    auto* textures = Ogre::TextureManager::getSingletonPtr();
    if (textures == nullptr)
        return;
    // Looked up first: unloading or removing a name Ogre does not know throws.
    if (auto texture = textures->getResourceByName (name))
        textures->remove (texture);
}

size_t VideoTextureManager::getNumPending() const
{
    const std::lock_guard<std::mutex> guard (queueLock);
    return filling.size();
}

} // namespace video
