#pragma once

#include "engine/audio/MixerChannel.h"
#include "engine/audio/SessionAudioProcessor.h"
#include "engine/audio/VirtualAudioIO.h"
#include "engine/rec/RecorderControllable.h"
#include "engine/rec/VideoTake.h"
#include "engine/session/AnimationGrid.h"
#include "engine/session/Autopilot.h"
#include "engine/session/AutopilotGrid.h"
#include "engine/session/DeviceMapper.h"
#include "engine/session/FocusedFx.h"
#include "engine/session/DrummingGrid.h"
#include "engine/session/FocusedPad.h"
#include "engine/session/PadLine.h"
#include "engine/session/Pad.h"
#include "engine/session/PreviewPad.h"
#include "engine/session/RowSlots.h"
#include "engine/session/SessionAnimations.h"
#include "engine/session/SessionListener.h"
#include "engine/tempo/BeatDeviceController.h"
#include "services/features/Features.h"
#include "services/settings/SettingsListener.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace samples
{
class DBInfo;
class SampleGrid;
class SamplePack;
class SampleSession;
}

namespace marlowfen_engine
{

/** The one object that owns a performance: the columns of the grid with their mixer channels, the
    beat clock's front, the root audio processor and the device callback that plays it, and the device
    mapper through which commands reach every engine object. Other engine objects reach their siblings
    through getInstance. Message thread unless said otherwise. */
class Session : public control::Controlled,
                public MixerChannel::Session,
                public BeatDeviceController::Session,
                public RecorderControllable::Session,
                public samples::CollectionGenericElement::Listener,
                public AutopilotGrid,
                public AnimationGrid,
                public PreviewPad::Host,
                private settings::SettingsListener,
                private juce::AsyncUpdater,
                private juce::MultiTimer,
                private juce::MessageListener
{
public:
    /** What the program around the session supplies. */
    struct Options
    {
        program::Features features;
        /** Makes the audio processor of each pad slot of the graph; empty for the pad audio processor. */
        GroupAudioProcessor::PadFactory makePadProcessor;
        /** May be null; must outlive the session. */
        settings::SettingsManager* settings = nullptr;
        /** Threads that render the columns beside the audio thread (ColumnWorkers); 0 for none. */
        int columnWorkers = 0;
        /** Whether Shift is held right now (it suppresses loading the last pack at start). */
        std::function<bool()> isShiftHeld;
        /** Shows the list of media files a pack load could not find. */
        std::function<void (const juce::String& title, const juce::String& list)> showMissingFiles;
        /** Whether Shift, Ctrl or Alt is held right now (dropped files then fill the grid along rows). */
        std::function<bool()> isImportModifierHeld;
        /** Imports a file written as a pad's media path into the library: the track's id or -1. */
        std::function<juce::int64 (const juce::File&)> importMediaFile;
        /** Makes a library track's artwork again from its media, in the background; may be null. */
        std::function<void (juce::int64 trackId)> analyseTrack;
        /** The shell's windows the session's commands open; each may be empty. */
        std::function<void()> showPackDetails;
        std::function<void (bool)> showPreferences, showStore;
        std::function<bool()> isPreferencesVisible, isStoreVisible;
        std::function<void (int item)> openStoreItem;
        /** Shows an asynchronous warning box; called only once the application has started. */
        std::function<void (const juce::String& title, const juce::String& message)> showWarning;
        std::function<bool()> isApplicationStarted;
        /** Whether no sound card is open and the chosen one is being tried again; may be empty. */
        std::function<bool()> isWaitingForSoundCard;
    };

    enum Command { resetBpmCommand = 7, newPackCommand = 8, showPackDetailsCommand = 9, masterVolumeCommand = 13,
                   masterMuteCommand = 14, quantizeIndexCommand = 16, inputLevelCommand = 19, masterLeftCommand = 20,
                   masterRightCommand = 21, exclusiveModeCommand = 22, showPrefsCommand = 23, showStoreCommand = 24,
                   hostSyncCommand = 25, linkCommand = 26, autopilotCommand = 27, linkPeersCommand = 28,
                   stopAllQuantizedCommand = 29, stopAllNowCommand = 30, metronomeCommand = 31, gridViewCommand = 32,
                   reactToInputCommand = 33, waitingForSoundCardCommand = 34 };

    static constexpr int family = 1;
    static constexpr int levelTimer = 0, animationTimer = 1, levelPeriodMs = 33;
    static constexpr int noPack = -1;
    static constexpr int maxMissingFilesText = 2048;

    Session (control::Controllable* next, Options options);
    ~Session() override;

    static Session* getInstance() noexcept { return instance.load(); }

    /** N: 8 in the video product, 10 otherwise. */
    static int gridSizeFor (const program::Features& features) noexcept;
    /** The process-wide grid limits the latest session set. Any thread. */
    static int getMaxColumnCount() noexcept { return maxColumnCount.load(); }
    static int getMaxRowCount() noexcept { return maxRowCount.load(); }
    static int getDrummingGridSize() noexcept { return drummingGridSize.load(); }

    int getGridSize() const noexcept override { return gridSize; }
    const program::Features& getFeatures() const noexcept { return options.features; }
    bool isDatabaseLocked() const noexcept { return databaseLocked; }

    /** Hands the root processor to the device callback; the caller adds getAudioIO to its device.
        stopAudio returns once the callback has let go of it. */
    void startAudio();
    void stopAudio();
    VirtualAudioIO& getAudioIO() noexcept { return *audioIO; }

    SessionAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor.get(); }
    BeatDeviceController* getBeatDeviceController() const noexcept { return beatDeviceController.get(); }
    BeatClock* getBeatClock() const noexcept;
    MixerChannel* getMixerChannel (int index) const;
    int getNumMixerChannels() const noexcept { return (int) mixerChannels.size(); }
    DeviceMapper& getDeviceMapper() noexcept { return deviceMapper; }

    /** The pad of a cell, columns and rows from 0: columns N .. 2N-1 are the drumming grid's, and a
        negative column its first one; null outside the grids. */
    Pad* getPad (int column, int row) const;
    /** Null without the feature "Drumming". */
    DrummingGrid* getDrummingGrid() const noexcept { return drummingGrid.get(); }
    PreviewPad& getPreviewPad() const noexcept { return *previewPad; }
    /** The autopilot that plays the grid; the session's command switches it. */
    marlowfen_engine::Autopilot& getAutopilotEngine() const noexcept { return *autopilotEngine; }
    SessionAnimations& getAnimations() const noexcept { return *animations; }
    /** Grid type 1 is the drumming grid, any other the main grid. */
    Pad* getGridPad (int gridType, int column, int row) const;
    /** A drumming pad's column is the one it is routed to. */
    int getPadColumn (const Pad* pad) const;
    /** The first playing row of a column while only one pad per column may play, else -1. */
    int getPlayingRow (int column) const;

    /** The loaded session's grid: 0 by 0 while none is loaded. */
    int getColumnCount() const noexcept override { return columnCount.load(); }
    int getRowCount() const noexcept override { return rowCount.load(); }
    int getLoadedGridSize() const noexcept { return columnCount * 65536 + rowCount; }
    /** Takes a stored session's grid; sizes outside 1..N are refused (false). Tells the listeners. */
    bool setLoadedGridSize (int columns, int rows);
    void clearLoadedGridSize();

    /** The pack loading at start would open: the last loaded pack, or -1 when Shift was held, the library
        could not be opened or no pack was loaded before. */
    juce::int64 getStartupPackId() const noexcept { return startupPackId; }

    /** Channel 0: the input level when generators follow the audio input, else the master output;
        channel k: mixer channel k - 1 (0 when there is none). */
    double getAudioLevel (int channel) const;
    void setReactToAudioInput (bool shouldReact);
    bool isReactingToAudioInput() const noexcept { return reactToAudioInput; }

    void addSessionListener (SessionListener* listener) { sessionListeners.insert (listener); }
    void removeSessionListener (SessionListener* listener) { sessionListeners.erase (listener); }
    void notifyPadChanged (Pad* pad, int column1, int row1);
    void notifyGridSizeChanged (int columns, int rows);

    /** Posts the state of one of the session's commands (family 1, device 1). */
    void publishState (std::uint16_t commandId, const control::ControlValue& value);
    /** Publishes a text only when it differs from the one last published for the command. */
    void publishString (std::uint16_t commandId, const juce::String& text);
    /** The text last published for the command; empty when none was. */
    juce::String getPublishedString (std::uint16_t commandId) const;

    /** 0 one pad in the grid, 1 one per column, 2 one per row, 3 non-exclusive. */
    void setExclusiveMode (int mode);
    int getExclusiveMode() const noexcept { return exclusiveMode; }

    /** A pad that starts playing starts the stopped clock, unless starts are deferred while a line
        starts several pads: then the clock starts when the deferral ends. */
    void startClockForPad();
    void setClockStartDeferred (bool deferred);
    void setClockStopped (bool stopped);
    bool isClockStopped() const override;

    /** Pad recording's mode: 0 drum presses as a sequence, 1 drum pads as audio, 2 a sample. Any thread. */
    int getRecordMode() const noexcept { return recordMode.load(); }
    /** 0 drumming presses as a sequence, 1 the drumming pads' sound as a sample, 2 the recording
        input as a sample; the audio processor records the source the mode names. */
    void setRecordMode (int mode) noexcept;
    /** The mode "RecordDrumPads" records with: the setting "Drum Pad Recording Mode" (0 or 1). */
    int getDrumPadRecordingMode() const noexcept { return drumPadRecordingMode; }

    /** The pad whose sample take the recorder writes: it hears how the writing went. */
    void setSamplingPad (Pad* pad) noexcept { samplingPad = pad; }
    void forgetSamplingPad (const Pad* pad) noexcept;
    /** Shows a warning box once the application has started. */
    void showWarning (const juce::String& title, const juce::String& message);

    /** Collects a media file a pack load could not find and shows the list from the message loop. */
    void addMissingFile (const juce::String& file);
    const juce::StringArray& getMissingFiles() const noexcept { return missingFiles; }

    // The session's commands (SessionCommands.cpp). Message thread.
    void registerSessionCommands();
    /** Stops every pad of both grids at the quantise index (no quantisation: at once). */
    void stopAllPads (int quantizeIndex);
    void stopAllPadsNow();
    void stopAllPadsQuantized();
    double getSamplePackQuantize() const;
    void setSamplePackQuantize (double beats);
    /** The loaded pack's quantise in beats, for the pads that follow it: kept apart from the pack,
        so that a press from any thread reads it while a pack loads. Any thread. */
    double getPackQuantizeForPads() const noexcept { return packQuantizeForPads.load(); }
    double getSamplePackDrumQuantize() const;
    void setSamplePackDrumQuantize (double beats);
    int getQuantizeIndex() const;
    void setQuantizeIndex (int position);
    int getDrumQuantizeIndex() const;
    void setDrumQuantizeIndex (int index);
    void setGridViewIndex (int value);
    int getGridViewIndex() const noexcept { return gridViewIndex; }
    void setMetronomeEnabled (bool on);
    bool isMetronomeEnabled() const;
    void setLinkEnabled (bool on);
    bool isLinkEnabled() const;
    void setHostSyncEnabled (bool on);
    bool isHostSyncEnabled() const noexcept { return hostSync; }
    /** Replaces the autopilot the command switches (null: the session's own). */
    void setAutopilot (AutopilotSwitch* newAutopilot) noexcept;
    void setAutopilotRunning (bool on);
    bool isAutopilotRunning() const { return autopilot != nullptr && autopilot->isRunning(); }
    void resetTempoToPack();
    /** Whether a grid pad's press may play: not while the autopilot plays the grid. */
    bool canTriggerFromFocusedPad() const;
    /** The shell's windows; any thread (off the message thread the call is posted to it). */
    void showPackDetails();
    void showPreferences (bool show);
    bool preferencesVisible();
    void setStoreVisible (bool show);
    bool storeVisible();
    void openStoreItem (int item);
    /** Makes the cell (columns and rows from 1) of the grid the selected one. */
    void focusCell (int gridType, int column1, int row1);
    std::pair<int, int> getFocusedCell (int gridType) const;
    /** The focused pad of the main grid (kind 0) or of the drumming grid (1); null when there is none. */
    FocusedPad* getFocusedPad (int kind) const noexcept;
    /** The FX place of slot index (0 the master, i column i - 1); null outside the places. */
    Fx* getFxSlot (int index) const noexcept;
    FocusedFx* getFocusedFx() const noexcept { return focusedFx.get(); }
    juce::int64 importMediaFile (const juce::File& file) const;
    void analyseTrack (juce::int64 trackId) const;
    /** The line of a row of the main grid; null outside it. */
    PadLine* getPadLine (int row) const;
    /** Whether Shift, Ctrl or Alt is held now. */
    bool isModifierHeld() const { return options.isImportModifierHeld && options.isImportModifierHeld(); }
    /** With "Focus Pad On Play", a pad that starts playing becomes the focused cell of its grid. */
    void padStartedPlaying (Pad& pad);
    bool isFocusPadOnPlay() const noexcept { return focusPadOnPlay; }
    /** "ADSR edit snap", 0..4: the stepped edits of a pad's loop and envelope move by 1/100 of the
        clip (0) or by 1/16, 1/8, 1/4 or 1/2 of a beat. Message thread. */
    int getEditSnap() const noexcept { return editSnap; }

    /** Any thread: the link peer count, handled on the message thread. */
    void postLinkPeerCount (int peers);
    int getLinkPeerCount() const noexcept { return linkPeerCount; }

    // Packs of the library (SessionPacks.cpp).
    enum PackCommand { packProductIdCommand = 2, packIdCommand = 3, packNameCommand = 4, packArtworkCommand = 5,
                       packArtworkThumbCommand = 6, columnCountCommand = 10, rowCountCommand = 11, gridSizeCommand = 12,
                       quantizeValueCommand = 15, drumQuantizeValueCommand = 17 };
    /** Imports one dropped file into the library: the new track's id, or -1 when it was rejected. */
    using FileImporter = std::function<juce::int64 (const juce::File&)>;

    void loadSamplePackById (juce::int64 packId);
    void loadSamplePackByProductId (const juce::String& productId);
    /** Loads the pack of a samplePacks row; the loaded pack and session stay (pads playing) unless forced. */
    void setSamplePack (samples::Database::ItemPtr row, bool force);
    void loadDefaultSession();
    void applyGridSize();
    void applyColumnSettings();
    void loadPads (bool clearFirst);
    /** Resets every mixer channel and, when asked, empties the pads without deleting their rows. */
    void resetMixer (bool clearPads, bool clearDrumPads);
    /** Creates and loads an empty user pack from {"name", "columnCount", "rowCount"}; its id or -1. */
    juce::int64 newSamplePack (const juce::String& json);
    void requestGridReload() noexcept { gridReloadPending = true; }
    /** Places dropped files (folders walked) in consecutive cells from (column, row): down the columns, or
        along the rows while Shift, Ctrl or Alt is held. Files the importer rejects take no cell. */
    void importFilesToGrid (const juce::StringArray& files, int gridType, int column, int row, const FileImporter& importFile);
    juce::int64 getSamplePackId() const;
    juce::int64 getSampleSessionId() const;
    juce::int64 getMainGridId() const;
    juce::int64 getDrumGridId() const;
    samples::SamplePack* getSamplePack() const noexcept { return samplePack.get(); }
    double getSamplePackBpm() const noexcept { return samplePackBpm; }
    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement* element) override;

    // Recording of the master (RecorderControllable::Session); false without the feature "Recording".
    bool startRecording() override;
    void stopRecording() override;
    /** Enters each finished file of a recording (paths joined by ";") into sessionRecordings; one
        that lost audio (flag audioLost) says so in its description. */
    void registerRecording (const juce::String& paths, double durationMs, int flags) override;
    /** False while the recorder records; else closes its output (every one for -1) and returns true. */
    bool closeRecorderOutput (int index);
    RecorderControllable* getRecorderControllable() const noexcept { return recorderControllable.get(); }
    /** The video engine that records the picture with the output's recordings (null: none); it
        must be replaced by null before it goes. */
    void setVideoTake (VideoTake* take);
    ombra::RecorderListener* getVideoRecorderListener() override { return videoTake; }
    bool videoTakesRecording (const juce::String& paths, double durationMs, int flags) override;

    // MixerChannel::Session
    bool setColumnSolo (int column, bool solo) override;
    bool isColumnSolo (int column) override;

    // The grid as the autopilot plays it (any thread, but requestFromAutopilot: message thread).
    bool hasPad (int column, int row) const override;
    bool holdsMedia (int column, int row) const override;
    int getQuantizeIndex (int column, int row) const override;
    int getPlayMode (int column, int row) const override;
    void requestFromAutopilot (int column, int row, bool play, int quantizeIndex) override;

    // The grid as the animations light it.
    void setPadLit (int column, int row, bool lit) override;
    void refreshPads() override;
    /** The first pack loaded in the process greets the performer with one of the animations. */
    void startRandomAnimation();
    void stopAnimation();

    // PreviewPad::Host
    void setPreviewPlayState (bool playing, bool freePlay) override;

    // BeatDeviceController::Session
    bool isMasterClockStopped() override;
    void setClockStopRequested (bool stop) override;
    void onTempoChanged (double bpm) override;
    void setBeatLamp (bool on) override;
    void setAudioInputBpmAnalysis (bool on) override;

private:
    enum MessageKind { linkPeersMessage = 0, missingFilesMessage = 1, preferencesMessage = 2, packDetailsMessage = 3,
                       storeMessage = 4, storeItemMessage = 5 };

    struct SessionMessage : juce::Message
    {
        SessionMessage (int k, int v) : kind (k), value (v) {}
        const int kind, value;
    };

    static std::atomic<Session*> instance;
    static std::atomic<int> maxColumnCount, maxRowCount, drummingGridSize;

    const Options options;
    const int gridSize;

    std::unique_ptr<SessionAudioProcessor> audioProcessor;
    std::unique_ptr<VirtualAudioIO> audioIO;
    std::vector<std::unique_ptr<MixerChannel>> mixerChannels;
    std::vector<std::unique_ptr<Pad>> pads;   // column by column, N rows each
    std::array<std::unique_ptr<FocusedPad>, 2> focusedPads;   // the main grid's, the drumming grid's
    std::vector<std::unique_ptr<Fx>> fxSlots;                  // columns + 1, at most 21
    std::unique_ptr<FocusedFx> focusedFx;
    std::vector<std::unique_ptr<PadLine>> padLines;
    std::unique_ptr<DrummingGrid> drummingGrid;
    std::unique_ptr<PreviewPad> previewPad;
    std::unique_ptr<marlowfen_engine::Autopilot> autopilotEngine;
    std::unique_ptr<SessionAnimations> animations;
    static std::atomic<bool> firstPackLoad;
    std::unique_ptr<BeatDeviceController> beatDeviceController;
    std::unique_ptr<RecorderControllable> recorderControllable;
    VideoTake* videoTake = nullptr;
    int openRecorderOutputs = 0;
    DeviceMapper deviceMapper;
    std::set<SessionListener*> sessionListeners;
    std::unique_ptr<samples::DBInfo> dbInfo;
    std::map<std::uint16_t, juce::String> stringStates;
    juce::StringArray missingFiles;

    std::atomic<int> columnCount { 0 }, rowCount { 0 };   // the autopilot reads them on the audio thread
    bool clockStartDeferred = false, clockStartPending = false;
    bool databaseLocked = false;
    std::atomic<bool> reactToAudioInput { false };   // the render thread reads it for the generators' level
    int exclusiveMode = 1;
    int linkPeerCount = 0;
    juce::int64 startupPackId = noPack;
    double lastInputLevel = 0.0, lastMasterLevelLeft = 0.0, lastMasterLevelRight = 0.0;
    bool waitingForSoundCard = false;
    std::atomic<int> recordMode { 2 };
    std::atomic<double> packQuantizeForPads { 4.0 };
    std::unique_ptr<samples::SamplePack> samplePack;
    std::unique_ptr<samples::SampleSession> sampleSession;
    std::unique_ptr<samples::SampleGrid> mainGrid, drumGrid;
    RowSlots packRows;
    double samplePackBpm = 0.0;
    bool gridReloadPending = false;
    int gridViewIndex = 0;
    bool hostSync = false;
    AutopilotSwitch* autopilot = nullptr;
    bool focusPadOnPlay = false;
    int drumPadRecordingMode = 0;
    int editSnap = 1;
    Pad* samplingPad = nullptr;

    // Settings (SessionSettings.cpp).
    void listenToSettings();
    void stopListeningToSettings();
    void settingChanged (settings::SettingsManager* manager, int id) override;
    void forEachPad (const std::function<void (Pad&)>& call);

    // Getters and setters in the forms the command table binds (SessionCommands.cpp).
    int packIdValue();
    void loadPackIdValue (int id);
    juce::String textOf2() { return getPublishedString (packProductIdCommand); }
    juce::String textOf4() { return getPublishedString (packNameCommand); }
    juce::String textOf5() { return getPublishedString (packArtworkCommand); }
    juce::String textOf6() { return getPublishedString (packArtworkThumbCommand); }
    void newPackFromText (const juce::String& json) { newSamplePack (json); }
    int columnCountValue() { return columnCount.load(); }
    int rowCountValue() { return rowCount.load(); }
    int gridSizeValue() { return getLoadedGridSize(); }
    double masterVolumeValue();
    void setMasterVolume (double volume);
    bool masterMutedValue();
    void setMasterMuted (bool muted);
    double packQuantizeValue() { return getSamplePackQuantize(); }
    double drumQuantizeValue() { return getSamplePackDrumQuantize(); }
    int quantizeIndexValue() { return getQuantizeIndex(); }
    double inputLevelValue();
    double masterLeftValue();
    double masterRightValue();
    int exclusiveModeValue() { return exclusiveMode; }
    /** Off the message thread, hands the call to the message loop; true when it did. */
    bool postIfNotMessageThread (int kind, int value);
    bool hostSyncValue() { return hostSync; }
    bool linkValue() { return isLinkEnabled(); }
    bool autopilotValue() { return isAutopilotRunning(); }
    int linkPeersValue() { return linkPeerCount; }
    bool metronomeValue() { return isMetronomeEnabled(); }
    int gridViewValue() { return gridViewIndex; }
    bool reactValue() { return reactToAudioInput; }
    bool waitingForSoundCardValue() { return waitingForSoundCard; }

    static PadProcessor* makePadAudioProcessor (const juce::String& name, bool mainColumn);
    void createEngineObjects();
    void createPads();
    void createDrummingGrid();
    void createAutopilot();
    void createPreviewPad();
    void createRecorderFront();
    void createFxSlots();
    juce::String getRecordingFileNamePattern() const;
    void registerWithControlCentre (control::Controllable* next);
    void openLibrary();
    void publishLevels();
    void publishLevelIfChanged (double level, double& last, std::uint16_t commandId);
    void publishSoundCardWait();
    void showMissingFiles();

    void loadGridsOfSession();
    void publishPackTexts();
    void publishPackQuantize();
    void followPackTempo();
    void setProcessorGridSize();
    void closePack();
    void handleAsyncUpdate() override;

    void timerCallback (int timerId) override;
    void handleMessage (const juce::Message& message) override;
};

} // namespace marlowfen_engine
