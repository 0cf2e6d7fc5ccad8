#pragma once

#include "engine/audio/MixerChannel.h"
#include "engine/session/Pad.h"
#include "engine/tempo/BeatDeviceController.h"
#include "engine/session/SessionListener.h"
#include "video/core/CoreListener.h"
#include "video/core/SyncClock.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>

namespace marlowfen_engine
{
class Session;
}

namespace video
{
class Core;
class PreviewImage;
class SamplerCoreRenderTree;
} // namespace video

namespace marlowfen_engine_video
{

/** The session's video controller: it owns the renderer (the render thread and its sampler render
    tree) and turns what the session's grid pads do into render commands: a pad's media is loaded
    into its slot (slot = column × 8 + row), its play state switches the slot on and off in its
    column's mixer input, and its play position reaches the sources that follow it. It never touches
    the 3D engine itself.

    Message thread, but for the clock answers, which the render thread asks for. The session must
    outlive the controller. */
class Video : public marlowfen_engine::Pad::Listener,
              public marlowfen_engine::SessionListener,
              public marlowfen_engine::MixerChannel::Listener,
              public marlowfen_engine::BeatDeviceController::Listener,
              public video::SyncClock,
              private video::CoreListener
{
public:
    static constexpr int numSlots = 64;

    /** Attaches to the session's 64 grid pads. handles: native windows of the full-screen output
        and of the preview (null: that output draws into a texture). */
    Video (marlowfen_engine::Session& session, const juce::File& renderLogFile,
           const juce::Array<void*>& handles = { nullptr, nullptr });
    ~Video() override;

    /** Starts the render thread; the pads' media and play states are announced to it again once
        it is ready. */
    void start();
    /** Stops the render thread (it may be started again). */
    void stop();

    bool isReady() const;
    video::Core& getCore() const noexcept { return *core; }
    video::SamplerCoreRenderTree& getRenderTree() const noexcept { return *tree; }
    /** The preview's pictures for the interface. */
    video::PreviewImage& getPreviewImage() const;

    // Pad::Listener
    void playStateChanged (marlowfen_engine::Pad* pad, bool playing) override;
    void mediaChanged (marlowfen_engine::Pad* pad) override;
    void progressChanged (marlowfen_engine::Pad* pad, double progress) override;
    /** A playing pad's picture controls, key, placement and looping, from its media track. */
    void videoSettingsChanged (marlowfen_engine::Pad* pad) override;
    /** A shader pad's inputs, from its library row's generator state (a JSON object). */
    void generatorStateChanged (marlowfen_engine::Pad* pad) override;

    // MixerChannel::Listener: a column's level and mute are its picture's
    void volumeChanged (marlowfen_engine::MixerChannel* channel, double volume) override;
    void muteChanged (marlowfen_engine::MixerChannel* channel, bool mute) override;

    // BeatDeviceController::Listener
    void beatDeviceProgressChanged (marlowfen_engine::BeatDeviceController*, double beatPhase, double phase16) override;

    // SessionListener
    void padChanged (marlowfen_engine::Pad* pad, int column1, int row1) override;
    /** The mixer shows as many columns as the grid has. */
    void gridSizeChanged (int columns, int rows) override;

    // SyncClock (render thread)
    double getPadPosition (int slot) override;
    double getPadPlayTime (int slot) override;
    double getClockValue() override { return 0.0; }

    static int getLiveCount() noexcept;

private:
    void coreReady() override;
    void coreError (const juce::String& text) override;
    void coreStatus (const juce::String&) override {}

    /** The slot of a grid pad; -1 for any other pad. */
    int slotOf (const marlowfen_engine::Pad* pad) const;
    void forEachGridPad (const std::function<void (marlowfen_engine::Pad&)>& call) const;
    void forEachColumn (const std::function<void (marlowfen_engine::MixerChannel&)>& call) const;
    void attach (bool shouldAttach);
    void post (int target, int id, const juce::var& a0 = {}, const juce::var& a1 = {}, const juce::var& a2 = {},
               const juce::var& a3 = {});
    void loadMediaOf (marlowfen_engine::Pad& pad, int slot);

    marlowfen_engine::Session& session;
    video::SamplerCoreRenderTree* tree = nullptr; // the core's
    std::unique_ptr<video::Core> core;
    std::map<int, juce::String> slotMedia;
    std::array<std::atomic<double>, numSlots> positions {};

    JUCE_DECLARE_NON_COPYABLE (Video)
};

} // namespace marlowfen_engine_video
