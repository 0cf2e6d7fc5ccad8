#pragma once

#include "control/Controlled.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>

namespace google_analytics
{
class TrackerBase;
}

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine_video
{

/** The "Video" command family that skins, mappings and remotes read and set: the output's picture
    controls and corners, the transition, the video FX, the external display, output sharing and
    the engine's state. A change becomes render commands for the renderer (through the host, which
    posts nothing while it has no renderer), is published, and the picture controls are written to
    their settings.

    Setters and getters run on the caller's thread (the message thread, the audio thread for host
    parameters) without a lock of their own; posting and publishing are safe from any thread. */
class VideoCommands : public control::Controlled
{
public:
    static constexpr int family = 35, device = 1;

    enum Command
    {
        engineStarting = 1, engineStarted, connectExternalDisplayCommand, toggleExternalDisplayCommand,
        transitionTypeCommand, recordWarningMessageCommand, recordMuxProgressCommand, masterVolumeCommand,
        masterHueCommand, masterContrastCommand, masterBrightnessCommand, masterSaturationCommand,
        perspectiveX0Command, // 13..20: X and Y of corners 0..3 in turn
        videoFxIndexCommand = 21, videoFxOnOffCommand, videoFxOnLockCommand, videoFxParamXCommand,
        videoFxParamYCommand, screenSharingCommand
    };

    /** What the commands need of the session's video controller. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** Queues a render command; nothing without a renderer. Any thread. */
        virtual void postRenderCommand (int target, int id, const juce::var& argument = {}) = 0;
        virtual bool hasRenderer() const = 0;
        /** The output widgets exist (the layout is loaded). */
        virtual bool isLayoutReady() const = 0;
        /** The renderer runs and has drawn. */
        virtual bool isRendererReady() const = 0;
        /** Items of the transitions list (0: none). */
        virtual int getNumTransitions() const = 0;
        /** The renderer's chosen transition (0-based); -1 without a renderer. */
        virtual int getSelectedTransition() const = 0;
        /** Items of the FX list; -1 while no list is attached. */
        virtual int getNumFx() const = 0;
        /** Whether a sender that shares the output's frames is attached to the renderer. */
        virtual bool hasOutputSharingSender() const = 0;
        /** The external display's state was published: the skin places the output by it. */
        virtual void externalDisplayApplied (bool /*shown*/) {}
    };

    /** Registers the family (with screen sharing when the feature is on) with the control centre.
        settings may be null (nothing is written); tracker null: the process-wide tracker. */
    VideoCommands (Host& host, settings::SettingsManager* settings, bool screenSharingFeature,
                   google_analytics::TrackerBase* tracker = nullptr);
    ~VideoCommands() override;

    // The commands' setters and getters, as the control centre calls them.
    bool isEngineStarting();
    bool isEngineStarted();
    void setConnectExternalDisplay (bool on);
    bool isExternalDisplayConnected();
    void toggleExternalDisplay();
    void setTransitionType (int type);
    int getTransitionType();
    juce::String getRecordWarningMessage();
    double getRecordMuxProgress() { return muxProgress.load(); }
    void setMasterVolume (double value) { setPictureValue (masterVolumeCommand, value); }
    void setMasterHue (double value) { setPictureValue (masterHueCommand, value); }
    void setMasterContrast (double value) { setPictureValue (masterContrastCommand, value); }
    void setMasterBrightness (double value) { setPictureValue (masterBrightnessCommand, value); }
    void setMasterSaturation (double value) { setPictureValue (masterSaturationCommand, value); }
    double getMasterVolume() { return pictureValue (masterVolumeCommand); }
    double getMasterHue() { return pictureValue (masterHueCommand); }
    double getMasterContrast() { return pictureValue (masterContrastCommand); }
    double getMasterBrightness() { return pictureValue (masterBrightnessCommand); }
    double getMasterSaturation() { return pictureValue (masterSaturationCommand); }
    /** Corner 0..3; other corners are ignored. The four corners are saved as one text
        ("x0,y0;x1,y1;x2,y2;x3,y3") unless they come from it. */
    void setPerspective (int corner, bool y, double value, bool save = true);
    double getPerspective (int corner, bool y) const;
    void setVideoFxIndex (int index);
    int getVideoFxIndex() { return videoFxIndex.load(); }
    void setVideoFxOn (bool on);
    bool isVideoFxOn() { return videoFxOn.load(); }
    void setVideoFxLocked (bool on);
    bool isVideoFxLocked() { return videoFxLocked.load(); }
    void setVideoFxParamX (double value) { setFxParameter (videoFxParamXCommand, value); }
    void setVideoFxParamY (double value) { setFxParameter (videoFxParamYCommand, value); }
    double getVideoFxParamX() { return fxParameters[0].load(); }
    double getVideoFxParamY() { return fxParameters[1].load(); }
    void setScreenSharing (bool on);
    bool isScreenSharing() { return screenSharing.load(); }

    /** Publishes "VideoEngineStarting" and "VideoEngineStarted" (the layout loaded, the renderer
        became ready or stopped) and applies the external display again. */
    void engineStateChanged();
    /** Publishes the text under the command when it differs from the last one published. */
    void publishText (int command, const juce::String& text);
    void setRecordMuxProgress (double progress);

    /** Wraps a 1-based choice into 1..count (0 the last, -1 the one before); count above 0. */
    static int wrapChoice (int choice, int count);

private:
    void registerCommands (bool screenSharingFeature);
    void publishState (int command, const control::ControlValue& value);
    void applyExternalDisplay();
    void setPictureValue (int command, double value);
    double pictureValue (int command) const;
    void setFxParameter (int command, double value);
    void writeSetting (const char* key, const juce::var& value);
    void savePerspective();
    void track (const juce::String& action, const juce::String& label);

    // Bound to controls, which take no arguments: one per corner and axis.
    template <int corner, bool y>
    void setCorner (double value) { setPerspective (corner, y, value); }
    template <int corner, bool y>
    double getCorner() { return getPerspective (corner, y); }

    Host& host;
    settings::SettingsManager* const settings;
    google_analytics::TrackerBase* const tracker;
    std::atomic<bool> connectExternalDisplay { false };
    std::atomic<double> muxProgress { 0.0 };
    std::array<std::atomic<double>, 5> pictureValues; // volume, hue, contrast, brightness, saturation
    std::array<std::atomic<double>, 4> cornerX, cornerY;
    std::atomic<int> videoFxIndex { 0 };
    std::atomic<bool> videoFxOn { false }, videoFxLocked { false }, screenSharing { false };
    std::array<std::atomic<double>, 2> fxParameters;
    std::mutex textLock;
    std::map<int, juce::String> stringStates;

    JUCE_DECLARE_NON_COPYABLE (VideoCommands)
};

} // namespace marlowfen_engine_video
