#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace video
{

/** Where Ogre textures are given up by name. Their owners live and die on many threads, but Ogre
    may be touched only on the render thread: there a removal happens at once, elsewhere the name
    waits for the start of the render thread's next pass.

    A queued removal names one texture for good: a texture rebuilt after its removal was asked for
    takes a fresh name (makeUniqueName), so the late removal can never take the rebuilt texture
    away from under its user. */
class VideoTextureManager
{
public:
    static VideoTextureManager& getInstance();

    /** A name no other texture of this process has had: base followed by a serial number. Any thread. */
    static std::string makeUniqueName (const std::string& base);

    /** The render thread records itself when its loop starts; null when it has ended. */
    void setRenderThreadId (juce::Thread::ThreadID id) noexcept { renderThread.store (id); }
    bool isRenderThread() const noexcept;

    /** Any thread. On the render thread the texture is unloaded and removed before this returns;
        elsewhere its name waits for removePendingTextures. A name no texture has is ignored. */
    void removeTexture (const std::string& name);

    /** Render thread, at the start of a pass and once at shut-down: removes the textures whose
        names were queued. Names queued meanwhile wait for the next call. */
    void removePendingTextures();

    /** Names waiting for the render thread (diagnostics and tests). Any thread. */
    size_t getNumPending() const;

private:
    VideoTextureManager() = default;

    static void removeNow (const std::string& name);

    std::atomic<juce::Thread::ThreadID> renderThread { nullptr };
    mutable std::mutex queueLock;
    std::deque<std::string> filling;
    std::deque<std::string> draining; // render thread only

    JUCE_DECLARE_NON_COPYABLE (VideoTextureManager)
};

} // namespace video
