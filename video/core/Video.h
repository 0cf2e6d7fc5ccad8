#pragma once

#include "engine/audio/MixerChannel.h"
#include "engine/session/Fx.h"
#include "engine/session/Pad.h"
#include "engine/tempo/BeatDeviceController.h"
#include "engine/session/SessionListener.h"
#include "maquillage/layout/LayoutManagerListener.h"
#include "maquillage/widgets/StylableHeavyWeightWindowComponent.h"
#include "services/settings/SettingsListener.h"
#include "video/core/CoreListener.h"
#include "video/core/SessionSync.h"
#include "video/core/TitlerCommands.h"
#include "video/core/TitlerFontList.h"
#include "video/core/VideoCommands.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

namespace marlowfen_engine
{
class Session;
}

namespace google_analytics
{
class TrackerBase;
}

namespace settings
{
class SettingsManager;
}

namespace video
{
class Core;
class SamplerDataSourceRegistrar;
class PreviewImage;
class SamplerCoreRenderTree;
} // namespace video

namespace marlowfen_engine_video
{

class VideoRecording;

/** What the program around the controller supplies; each may be left empty. */
struct VideoServices
{
    /** Where the picture controls and output choices are written. */
    settings::SettingsManager* settings = nullptr;
    /** The user's FX shader files ("*.glsl" and "*.fs", searched recursively). */
    juce::File userFxFolder;
    /** Null: the process-wide tracker. */
    google_analytics::TrackerBase* tracker = nullptr;
    /** The product's output sharing: the "ScreenSharing" command, and the mix shared under the
        name (the program's, with its stage) while it is on. */
    bool screenSharing = true;
    juce::String outputSharingName { "Calderwave" };
    /** The outputs are the skin's: the controller follows the layout manager, opens the output
        windows the skin hosts once a layout has loaded and starts the renderer then. */
    bool followsSkin = false;
};

/** The session's video controller: it owns the renderer (the render thread and its sampler render
    tree) and turns what the session's grid pads do into render commands: a pad's media is loaded
    into its slot (slot = column × 8 + row), its play state switches the slot on and off in its
    column's mixer input, and its play position reaches the sources that follow it. It never touches
    the 3D engine itself.

    Message thread; the render thread reads the session through its SessionSync. The session must
    outlive the controller. */
class Video : public marlowfen_engine::Fx::Listener,
              public marlowfen_engine::Pad::Listener,
              public marlowfen_engine::SessionListener,
              public marlowfen_engine::MixerChannel::Listener,
              public marlowfen_engine::BeatDeviceController::Listener,
              private video::CoreListener,
              private settings::SettingsListener,
              private maquillage::LayoutManagerListener,
              private maquillage::StylableHeavyWeightWindowComponent::ChildWindow,
              private juce::MultiTimer,
              public VideoCommands::Host
{
public:
    static constexpr int numSlots = 64;

    /** Attaches to the session's 64 grid pads, publishes the video lists and registers the "Video"
        command family under the session. handles: native windows of the full-screen output and of
        the preview (null: that output draws into a texture). */
    Video (marlowfen_engine::Session& session, const juce::File& renderLogFile,
           const juce::Array<void*>& handles = { nullptr, nullptr }, const VideoServices& services = {});
    ~Video() override;

    /** Starts the render thread; the pads' media and play states are announced to it again once
        it is ready. */
    void start();
    /** Stops the render thread (it may be started again). */
    void stop();

    bool isReady() const;
    /** The frame rate of the full-screen output (or, while it is hidden, of the preview); 0 while
        the renderer is not ready. */
    double getAverageFps() const;
    /** Frames the output should have shown at its pace and did not, since the program started. */
    int getNumDroppedFrames() const;
    /** The skin's layout (with the output widgets) was loaded, or is about to be replaced. */
    void setLayoutReady (bool ready);

    /** The skin components that host the full-screen output and the preview. */
    static constexpr const char* outputComponentIds[2] = { "videoMaster", "videoMasterPreview" };
    /** The skin's script function told where the full-screen output should be: (true or false). */
    static constexpr const char* externalDisplayHandler = "externalDisplayChanged";
    /** Monitors as last counted (-1 before the outputs opened). */
    int getNumMonitorsSeen() const noexcept { return monitorsSeen; }
    video::Core& getCore() const noexcept { return *core; }
    VideoCommands& getCommands() const noexcept { return *commands; }
    /** The picture half of the toolbar's recordings. */
    VideoRecording& getRecording() const noexcept { return *recording; }
    video::SamplerDataSourceRegistrar& getDataSources() const noexcept { return *dataSources; }
    video::SamplerCoreRenderTree& getRenderTree() const noexcept { return *tree; }
    /** The preview's pictures for the interface. */
    video::PreviewImage& getPreviewImage() const;

    // Fx::Listener: the audio FX slots' changes are heard and leave the picture alone (the video
    // FX are the "Video" family's); the default bodies stay.

    // Pad::Listener
    void playStateChanged (marlowfen_engine::Pad* pad, bool playing) override;
    void mediaChanged (marlowfen_engine::Pad* pad) override;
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


    static int getLiveCount() noexcept;

    /** The recording mode a "Record video output" choice gives: -1 (no picture recorded) for 0
        and anything outside 1..5, else 0..4 (240 to 1080 lines). */
    static int recordingModeFor (int choice) noexcept;
    /** A "Generator resolution" choice as the renderer takes it: 3 for anything it does not know. */
    static int generatorResolutionModeFor (int choice) noexcept;
    /** Whether the settings ask for the picture to be recorded with the sound. */
    bool canRecordVideo() const;

private:
    // SettingsListener: the Video page's settings reach the renderer and the commands.
    void settingChanged (settings::SettingsManager* manager, int id) override;
    void recordVideoOutputChanged (int choice);
    void perspectiveChanged (const juce::String& text);
    void coreReady() override;
    void coreError (const juce::String& text) override;
    void coreStatus (const juce::String& text) override;
    void outputSharingFailed (const juce::String& text) override;

    // The outputs the skin hosts (VideoOutputs.cpp)
    enum TimerIds { openOutputsTimer = 0, readyTimer = 1, monitorsTimer = 2, showOutputTimer = 3 };
    void layoutLoaded (maquillage::LayoutManager*) override;
    void layoutWillLoad (maquillage::LayoutManager*, maquillage::SkinSource*) override;
    void timerCallback (int timerId) override;
    void nativeHandleChanged (void* newHandle) override;
    void openOutputs();
    /** The native window of a skin host, made when it has none yet; null without the host. */
    void* attachOutput (const juce::String& id);
    /** Tells the tree where a host's window lies and whether it shows. */
    void storePlacement (const juce::String& id);
    void detachOutputs();
    /** The hosts place and show their windows again as they lie and show: the renderer sized
        each window it was handed to the window's parent. */
    void restoreOutputWindows();
    void outputsReady();
    void followMonitors();
    void externalDisplayApplied (bool shown) override;
    /** Hides the output's host, has the skin place the output's window, and shows the host again
        once the skin has replaced that window. */
    void placeOutput (bool shown);
    /** Timer: shows the output's host when its window is no longer the one it was hidden from. */
    void showOutputWhenReplaced();
    static int countMonitors();

    // VideoCommands::Host
    void postRenderCommand (int target, int id, const juce::var& argument) override { post (target, id, argument); }
    bool hasRenderer() const override { return true; }
    bool isLayoutReady() const override { return layoutReady.load(); }
    bool isRendererReady() const override { return isReady(); }
    int getNumTransitions() const override;
    int getSelectedTransition() const override;
    int getNumFx() const override;
    bool hasOutputSharingSender() const override;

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
    std::unique_ptr<SessionSync> sync; // outlives the render thread that reads it
    std::unique_ptr<video::Core> core;
    std::unique_ptr<video::SamplerDataSourceRegistrar> dataSources;
    std::unique_ptr<VideoCommands> commands;
    std::unique_ptr<TitlerCommands> titler;
    std::unique_ptr<TitlerFontList> titlerFonts;
    std::unique_ptr<VideoRecording> recording; // outlives the renderer, whose video recorders report to it
    std::atomic<bool> layoutReady { false };
    std::map<int, juce::String> slotMedia;
    settings::SettingsManager* const settingsManager;
    int videoRecordingMode = -1; // as last told to the renderer
    bool followsSkin = false;
    bool openingOutputs = false;    // the handles the hosts make now are the ones being handed over
    bool refreshWhenReady = false;  // the first start after a layout loaded places the output
    std::optional<bool> firstOpening; // set while the renderer ends before the outputs open
    int monitorsAtStart = -1, monitorsSeen = -1;
    juce::pointer_sized_uint outputWindowWhenHidden = 0; // the top-level window the output's host left
    juce::uint32 showOutputDeadline = 0;

    JUCE_DECLARE_NON_COPYABLE (Video)
};

} // namespace marlowfen_engine_video
