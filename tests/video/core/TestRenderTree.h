#pragma once

#include "video/core/RenderTree.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace video_test
{

/** A render tree small enough to see through: one 640 by 360 render target cleared to a colour,
    and commands that poke Ogre the ways real handlers can fail. */
class TestRenderTree : public video::RenderTree
{
public:
    enum Command
    {
        setColour = 1,       ///< args r, g, b in 0..1
        readCentre,          ///< draws the target, replies [r, g, b, a] of its centre pixel (0..255)
        compileShader,       ///< arg GLSL fragment source; replies true once it compiled
        throwKind,           ///< arg 0 Ogre rendering error, 1 Ogre item identity, 2 std, 3 an int
        createTexture,       ///< arg name: a 4 by 4 manual texture
        hasTexture,          ///< arg name; replies whether Ogre knows it
        runHook,             ///< runs onHook on the render thread
        showProgram          ///< args a fragment program's name, input colours [[r, g, b, a], ...] in 0..1 as its
                             ///< texture units, an object of named float parameters: drawn over the whole target
    };

    TestRenderTree();
    ~TestRenderTree() override;

    bool createScene (Ogre::Root& root) override;
    bool update() override
    {
        if (onUpdate)
            onUpdate();
        return true;
    }
    bool showsSomethingLive() const override { return live.load(); }
    bool isDirty() const override { return dirty; }
    void setDirty (bool shouldBeDirty) override { dirty = shouldBeDirty; }
    void shutDown() override;
    bool handleMessage (const video::ControlMessage& message) override;
    bool loadSlot (int slot, const juce::String& uri, bool flagA, bool flagB) override;
    void settingChanged (const juce::String& key, const juce::String& value) override;
    /** One more warm-up step is always wanted while warming is set, as while a pad plays before
        the driver's shaders are compiled. */
    bool warmUpStep() override { return warming.load(); }
    void outputWindowsChanged() override { windowChangesTaken.fetch_add (1); }

    /** "slot uri" of each load the tree took, and "key=value" of each setting, in order. Any thread. */
    juce::StringArray getLoads() const;
    juce::StringArray getSettings() const;
    std::atomic<bool> refuseLoads { false };
    /** Whether the picture moves by itself (a playing clip), so that every period is a frame due. */
    std::atomic<bool> live { true };

    std::function<bool()> sceneResult;  ///< replaces createScene's answer when set (may throw)
    std::atomic<bool> warming { false };
    /** How many passes took a change of the output windows. */
    std::atomic<int> windowChangesTaken { 0 };

    std::function<void()> onHook;
    std::function<void()> onUpdate; ///< runs on the render thread at each pass, under the render lock
    std::atomic<int> handled { 0 };

private:
    mutable std::mutex callsLock;
    juce::StringArray loads, settings;
    struct Scene;
    std::unique_ptr<Scene> scene;
    bool dirty = true;
};

} // namespace video_test
