#pragma once

#include "video/core/RenderTree.h"
#include "video/render/DisplayRefresh.h"
#include "video/render/HeardPadState.h"
#include "video/render/OutputCapture.h"
#include "video/render/PreviewImage.h"
#include "video/render/SlotGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Ogre
{
class Camera;
class RenderTarget;
class RenderWindow;
class Root;
class SceneManager;
class Viewport;
} // namespace Ogre

namespace video
{

class Core;
class FrameCache;
class FxBox;
class TitlerImageOverlay;
class TitlerTextOverlay;
class FxList;
class MixerPlane;
class OutputWindowCopy;
class SlotFx;
class Plane;
class SamplerDataSourceRegistrar;
class VideoOutputSharingInterface;
class RenderTreeRecording;
class RenderTreeSharing;
class Source;
class SyncClock;

/** The scene of the pad-grid sampler: one slot per pad with its source, the mixer plane that
    composes each column's playing slot into the program picture, and two outputs. Output 0 shows
    the mixer; output 1 the preview plane, which shows the mixer's picture through a render
    texture. An output is a render window on a native window handed over before the start, or,
    without a handle, a render texture of the output size (the preview the skin paints comes from
    there through getPreviewImage).

    Known limits: the picture controls and FX of the FX box are kept but not drawn yet (the mixer
    has no FX chain).

    Built on the message thread, set up, driven and shut down on the render thread of its core.
    Commands reach it through the core's queue (handleMessage); slot loads come from the thread
    that asks the core. */
class SamplerCoreRenderTree : public RenderTree, private juce::Timer
{
public:
    static constexpr int numOutputs = 2;

    /** numSlots below 80. The FX list may be null. */
    SamplerCoreRenderTree (int numSlots, const FxList* fxList);
    ~SamplerCoreRenderTree() override;

    /** Message thread, before the core starts: the core that owns the tree. */
    void setCore (Core* owner) noexcept { core = owner; }
    /** Message thread, before the core starts: the video lists, which give the FX box its FX list,
        the mixer its first transition, and a transition chosen by index its item. Null: none. */
    void setDataSources (SamplerDataSourceRegistrar* lists);

    /** Message thread, before the core starts: the native windows of outputs 0 and 1 (X window
        ids; null: that output draws into a render texture instead). False, and nothing changes,
        with fewer than two entries. */
    bool setOutputWindowHandles (const juce::Array<void*>& handles);

    /** Message thread, before the core starts: the mix is shared with other programs through the
        sender while the sharing commands switch it on. Without, those commands change nothing. */
    void setOutputSharing (std::unique_ptr<VideoOutputSharingInterface> sender);
    /** Any thread, once the core started: whether output sharing was given a sender. */
    bool hasOutputSharing() const noexcept { return sharing != nullptr; }

    /** Message thread, before the core starts: the size of outputs without a window. */
    void setOffscreenOutputSize (int width, int height);

    /** Any thread: where the hosting window reports its geometry and visibility. A zero width or
        height is stored as 4 by 2. Other handles are ignored. */
    void storeOutputWindowBounds (void* handle, int x, int y, int width, int height);
    void storeOutputWindowVisible (void* handle, bool visible);
    /** Any thread: whether output i (with or without a window) is wanted on screen. */
    void setOutputVisible (int output, bool visible);
    /** The native window of output i; null without one. */
    void* getOutputWindowHandle (int output) const noexcept;

    /** The pictures output i draws, for the user interface (the preview, output 1) and checks. */
    PreviewImage& getOutputImage (int output) noexcept { return outputImages[(size_t) juce::jlimit (0, numOutputs - 1, output)]; }
    PreviewImage& getPreviewImage() noexcept { return getOutputImage (1); }

    // RenderTree
    bool createScene (Ogre::Root& root) override;
    bool update() override;
    bool isDirty() const override { return dirty.load(); }
    void setDirty (bool shouldBeDirty) override { dirty.store (shouldBeDirty); }
    /** A pad's picture, a titler, a recording or an animated FX: what a pass's stall would show. */
    bool showsSomethingLive() const override;
    /** Draws one more variant of the mixes off screen (see MixerPlane::warmUpNextVariant) while
        nothing live is shown; false at once when the mix in use has none left. */
    bool warmUpStep() override;
    void shutDown() override;
    bool loadSlot (int slot, const juce::String& uri, bool flagA, bool flagB) override;
    void settingChanged (const juce::String& key, const juce::String& value) override;
    bool handleMessage (const ControlMessage& message) override;
    void outputWindowMovedOrResized (void* handle, juce::Rectangle<int> area) override
    {
        storeOutputWindowBounds (handle, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    void outputWindowVisibilityChanged (void* handle, bool visible) override { storeOutputWindowVisible (handle, visible); }
    void outputWindowsChanged() override { relayout(); }

    /** Render thread: the source a slot shows (null: none). isSlotEmpty: none or the blank one. */
    Source* getCurrentSource (int slot) const;
    bool isSlotEmpty (int slot) const;
    bool isSlotActive (int slot) const;
    void stopAllSources();

    /** Render thread: the planes (null before set-up or without the output they draw to). */
    MixerPlane* getMixerPlane() const noexcept { return mixerPlane.get(); }
    Plane* getPreviewPlane() const noexcept { return previewPlane.get(); }
    FxBox& getFxBox() const noexcept { return *fxBox; }
    /** Render thread: where output i draws; null without it. */
    Ogre::RenderTarget* getOutputTarget (int output) const;
    bool isOutputOnScreen (int output) const;
    /** Any thread: the frames output 0's window showed by a copy of the mixer's picture, in place
        of drawing it (see OutputWindowCopy). */
    int getOutputWindowCopies() const noexcept { return outputWindowCopies.load(); }
    /** Any thread: the average frames per second of output 0 while it shows, else of output 1
        while it shows, else 0 (as of the last pass). */
    float getAverageFps() const noexcept { return averageFps.load(); }

    /** Any thread: the last master values of the picture commands. */
    double getMasterAlpha() const noexcept { return masterAlpha.load(); }
    double getMasterHue() const noexcept { return masterHue.load(); }
    double getMasterContrast() const noexcept { return masterContrast.load(); }
    double getMasterBrightness() const noexcept { return masterBrightness.load(); }
    double getMasterSaturation() const noexcept { return masterSaturation.load(); }
    double getCornerX (int corner) const;
    double getCornerY (int corner) const;
    double getClockValue1() const noexcept { return clockValue1.load(); }
    double getClockValue2() const noexcept { return clockValue2.load(); }

    /** Sources that read the audio: the last master level, the last 512 levels oldest first, the
        latest spectrum and waveform (fetched only while some source retains them). Render thread. */
    double getAudioLevel() const noexcept { return level; }
    const float* getAudioLevelHistory();
    int getAudioLevelHistorySize() const noexcept { return historySize; }
    int getAudioLevelHistoryCount() const noexcept { return historyCount; }
    const float* getSpectrumBuffer() const noexcept { return spectrum.data(); }
    const float* getWaveformBuffer() const noexcept { return waveform.data(); }
    static constexpr int getAnalysisBufferSize() noexcept { return analysisSize; }
    void retainSpectrum();
    void releaseSpectrum();
    void retainWaveform();
    void releaseWaveform();
    /** A shader source tells what inputs it declares; it reaches the ISF provider with its slot. */
    void reportShaderInputs (Source* source, const juce::Array<juce::var>& inputs);
    /** A shader source's word that its build is not drawn and why; empty when it is. */
    void reportShaderFailure (Source* source, const juce::String& why);

    /** Render thread: the next pass renders. */
    void requestRedraw() { dirty.store (true); }

    /** Recording the program picture (the preview plane's input); see RenderTreeRecording for threads. */
    RenderTreeRecording& getRecording() noexcept { return *recording; }

    static int getLiveCount() noexcept;

private:
    /** The slot whose current source it is; -1 for none. */
    int slotShowing (const Source* source) const;

    static constexpr int historySize = 512;
    static constexpr int analysisSize = 512;

    /** The longest output latency the picture waits for: a device that says more is wrong. */
    static constexpr double maxOutputLatencyMs = 1000.0;

    struct Output
    {
        void* handle = nullptr;
        std::atomic<bool> visible { false };
        Ogre::RenderWindow* window = nullptr;
        Ogre::RenderTarget* target = nullptr; // the window, or the render texture without one
        std::string textureName;              // the render texture's, when there is one
        Ogre::SceneManager* sceneManager = nullptr;
        Ogre::Camera* camera = nullptr;
        Ogre::Viewport* viewport = nullptr;
        Ogre::Viewport* backgroundViewport = nullptr;
    };

    struct Slot
    {
        bool active = false;
        bool padPlaying = false; // as last heard
        HeardPadState heard;     // the pad's playing as the clock tells it, heard its latency later
        std::atomic<int> playbackMode { 1 }; // read by loading threads
        Source* current = nullptr;
        Source* blank = nullptr;
        std::unique_ptr<SlotFx> fx; // the user's FX on the slot's picture; null: none
        bool fxFailureTold = false;
    };

    // Set-up (render thread)
    void createOutput (int index);
    void createOutputTarget (Output& output, const std::string& name);
    void createScene (Output& output, int index);
    void createBlankSources();
    void createBlankTexture();
    void createPlanes();
    void setUpCameras();
    void destroyOutput (Output& output);
    /** Before (true) and after (false) output i draws. */
    void drawingOutput (int output, bool drawing);
    void captureOutput (int output);
    class OutputListener;

    // Per frame
    bool prepareFrame();
    /** Sources follow their pads' positions and times as heard; a slot whose pad's start or stop
        is heard since the last pass starts or stops with it. */
    void updateClock();
    /** The slot's pad's playing as heard now, after taking in what the clock tells of it. */
    bool hearPad (SyncClock& clock, int slotIndex, double nowMs);
    void followPadPlaying (int slotIndex, bool playing);
    /** The message thread's word that a slot starts or stops: left to the clock while the pad's
        own change to that state is still to be heard. */
    bool commandSlotActive (int column, int row, bool active);
    /** Tells the titler's overlays the output's size and the frame's time; true when they
        changed what the outputs show. */
    bool updateTitler();
    bool updateAudio();
    /** Every slot's source, playing or not, takes in its file's checks made elsewhere. */
    void takeFinishedChecks();
    bool updateSources (bool force);
    void relayout();

    // Slots
    bool installSource (int slot, Source* source);
    bool loadSlotNow (int slot, const std::string& uri, bool flag);
    FrameCache* frameCacheOf (int slot);
    void releaseSource (Source*& source);
    void rebindSlot (int slot, bool updatePreview, bool useBlank);
    /** The texture the mixer shows for the slot's source texture: its FX's once that has one. */
    std::string shownTextureOf (int slot, const std::string& sourceTexture, int filtering);
    /** A user's FX file named by the uri on the slot's picture; anything else takes the FX off. */
    void setSlotFx (int slot, const juce::var& uri);
    /** Once a frame for a playing slot with an FX: reloads a changed file, draws, binds anew. */
    void renderSlotFx (int slot);
    /** The FX's failure, or its mending once a failure was told. */
    void tellSlotFxFailure (int slot);
    void applyRoute (int group, bool force);
    /** The preview plane's input at previewInputSize, when it has another. */
    void bindPreviewInput();
    std::pair<int, int> previewInputSize() const;
    /** Once a pass: the preview's input bound at its size, and drawn only while something reads it. */
    void updatePreviewInput();
    bool columnHasActiveSource (int column) const;
    int firstActiveSourceSlot (int column) const;
    std::string blankTextureName() const;
    /** The mixer's input shows the blank texture. */
    void showBlank (int column);
    static bool isEmptySource (const Source* source);
    bool isSlotIndex (int slot) const noexcept { return slot >= 0 && slot < numSlots; }

    // Recording, and the sizes of shader and camera sources
    std::unique_ptr<RenderTreeRecording> makeRecording();
    // Output sharing
    bool isSharing() const;
    void mediaSettingChanged (const juce::String& key, const juce::String& value);

    // Commands
    bool handlePictureCommand (const ControlMessage& message);
    bool handleColumnCommand (const ControlMessage& message);
    bool handleSlotCommand (const ControlMessage& message);
    bool handleFxCommand (const ControlMessage& message);
    bool handleOtherCommand (const ControlMessage& message);
    bool handleTitlerCommand (const ControlMessage& message);
    bool setMixer (const std::string& name, float value);
    bool setPictureValue (const char* name, int column, double value, double parameterValue, std::atomic<double>& master);
    bool setPerspective (const char* name, int corner, int target, double value, std::array<std::atomic<double>, 4>& corners);
    bool setSlotActive (int column, int row, bool active);
    void updateColumnActivity (int column, int slot, bool active);
    bool setColumnChromaKey (int column, const ControlMessage& message);
    bool setColumnTransform (int column, const ControlMessage& message);
    bool setColumnColour (int column, const ControlMessage& message);
    bool setSlotLooping (int slot, bool looping);
    void sendSlotEvent (int slot, const char* name, const ControlMessage& message, int numArgs);
    void setRatioModeOfInputs();

    /** Message thread: the full areas and refresh rates of the displays, read again every second. */
    void displayConfigurationChanged();
    void timerCallback() override { displayConfigurationChanged(); }
    bool overlapsADisplay (juce::Rectangle<int> area) const;
    /** Render thread: output i's window's area on the screen; none without a window. */
    std::optional<juce::Rectangle<int>> windowAreaOf (int output) const;
    /** Render thread, once a pass: the core's pace follows the refresh of the display the output
        shows on, else of the main display. */
    void followDisplayRefresh();

    const int numSlots;
    Core* core = nullptr;
    std::atomic<bool> dirty { true };
    std::atomic<float> averageFps { 0.0f };
    Ogre::Root* root = nullptr;
    std::array<Output, numOutputs> outputs;
    std::atomic<int> offscreenWidth { 640 }, offscreenHeight { 360 };
    std::array<juce::Rectangle<int>, numOutputs> outputBounds;
    std::mutex boundsLock;
    Ogre::SceneManager* backgroundSceneManager = nullptr;
    Ogre::Camera* backgroundCamera = nullptr;
    std::unique_ptr<MixerPlane> mixerPlane;
    std::unique_ptr<Plane> previewPlane;
    std::array<std::unique_ptr<OutputListener>, numOutputs> outputListeners;
    std::unique_ptr<OutputWindowCopy> outputWindowCopy; // while output 0 is a window
    std::atomic<int> outputWindowCopies { 0 };
    std::unique_ptr<FxBox> fxBox;
    SamplerDataSourceRegistrar* dataSources = nullptr;
    std::unique_ptr<RenderTreeRecording> recording;
    std::unique_ptr<RenderTreeSharing> sharing; // null: the output is not shared
    std::unique_ptr<TitlerImageOverlay> titlerImage; // made by the first image load
    std::unique_ptr<TitlerTextOverlay> titlerText;   // made by the first text
    double lastTitlerFrameMs = 0.0;
    double outputLatencyMs = 0.0; // as the clock last told it, within 0..maxOutputLatencyMs
    std::optional<double> passShownAtMs; // the moment whose sound the last pass shows; none before the first
    std::string blankTexture;
    int route = 0;

    std::array<Slot, SlotGrid::maxSlots> slots;
    static constexpr std::uint64_t frameCacheBytes = 1920ull * 1080ull * 8ull;
    std::mutex frameCacheLock;
    std::array<std::unique_ptr<FrameCache>, SlotGrid::maxSlots> frameCaches;

    std::atomic<int> ratioMode { 0 };
    std::atomic<bool> ratioModeChanged { false };
    std::atomic<double> masterAlpha { 1.0 }, masterHue { 0.5 }, masterContrast { 0.5 }, masterBrightness { 0.5 },
        masterSaturation { 0.5 };
    std::array<std::atomic<double>, 4> cornerX, cornerY;
    std::atomic<double> clockValue1 { 0.0 }, clockValue2 { 0.0 };

    double level = 0.0;
    std::array<float, historySize> history {};
    std::array<float, historySize> orderedHistory {};
    int historyWrite = 0, historyCount = 0;
    int spectrumUsers = 0, waveformUsers = 0;
    std::array<float, analysisSize> spectrum {}, waveform {};

    mutable std::mutex displayLock;
    juce::Array<DisplayRefresh> displays;

    std::array<PreviewImage, numOutputs> outputImages;
    std::array<OutputCapture, numOutputs> captures; // render thread

    JUCE_DECLARE_NON_COPYABLE (SamplerCoreRenderTree)
};

} // namespace video
