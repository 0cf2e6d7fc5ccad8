#pragma once

#include "control/Controlled.h"
#include "engine/audio/AudioStateRelay.h"
#include "engine/audio/PadProcessor.h"
#include "engine/media/AsyncReaderCreationCallback.h"
#include "engine/session/PadSetting.h"
#include "engine/session/RowSlots.h"
#include "engine/session/Sequencer.h"
#include "ombra/QuantizedActionTarget.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace samples
{
class SamplePad;
class SampleTrack;
}

namespace marlowfen_engine
{

class DeviceMapper;
class PadAudioProcessor;

/** One cell of the session: a grid pad, a drumming pad, the preview pad or a focused pad. It holds the
    pad's identity in the control space, its play-mode and media fields, its derived states and its
    listeners, and publishes its states to the control centre.
    Message thread, except where said: the fields the audio thread reads or writes are atomics. */
class Pad : public control::Controlled,
            public ombra::QuantizedActionTarget,
            public ombra::OmbraAudioProcessor::Listener,
            private AudioStateRelay::Receiver,
            private juce::MultiTimer,
            public samples::CollectionGenericElement::Listener,
            public AsyncReaderCreationCallback,
            public Sequencer::SequenceOwner
{
public:
    /** Told on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void progressChanged (Pad*, double) {}
        virtual void playStateChanged (Pad*, bool) {}
        virtual void mediaChanged (Pad*) {}
        virtual void videoSettingsChanged (Pad*) {}
        virtual void generatorStateChanged (Pad*) {}
    };

    enum Kind { gridPad = 0, drummingPad = 1 };
    enum PadState { empty = 0, loaded = 1, quantize = 2, playingState = 3 };
    enum Command { mediaNameCommand = 5, mediaLoadingCommand = 16, directPlayStateCommand = 28, padStateCommand = 29, padColorStateCommand = 30,
                   pressedCommand = 37, colorIdCommand = 44, quantizePendingCommand = 56, recordWaitCommand = 75,
                   channelRouteCommand = 91, mediaErrorCommand = 121 };

    static constexpr int previewPosition = -2, focusedPosition = -1;
    static constexpr int firstPadFamily = 6, focusedPadFamily = 5, previewPadFamily = 33;

    /** Grid pads (column, 0, row); drumming pads (N + drumming column, 1, row); the preview pad
        (-2, 0, -2); focused pads (-1, kind, -1). */
    Pad (DeviceMapper* mapper, int column, int kind, int row);
    ~Pad() override;

    /** Registers the pad's commands with the control centre and the device mapper; called by the creator. */
    void registerControls();

    /** The pad's family and device: 6 + column and row + 1 for grid and drumming pads; the preview pad and
        the focused pads have the families and devices their commands are addressed with. */
    static std::pair<int, int> identityFor (int column, int kind, int row) noexcept;
    int getFamilyIndex() const noexcept { return familyIndex; }
    int getDeviceIndex() const noexcept { return deviceIndex; }
    juce::String getFamilyName() const;

    int getColumn() const noexcept;
    int getRow() const noexcept { return row; }
    int getKind() const noexcept { return kind; }
    int getSessionColumn() const noexcept { return column; }
    bool hasGridPosition() const noexcept { return column != previewPosition && row != previewPosition; }
    int getGridIndex() const noexcept;
    int getPackedPosition() const noexcept;
    static void unpackPosition (int packed, int& column, int& row) noexcept;

    /** Binds the pad to its processor: a pad audio processor gets the pad as its quantised-action
        target and parameter listener, and the session's beat clock. */
    void setAudioProcessor (PadProcessor* processor);
    PadProcessor* getAudioProcessor() const noexcept { return audioProcessor.load(); }
    /** Grid pads of a session with a drumming grid carry a sequence of drumming-pad hits; else null. */
    Sequencer* getSequencer() const noexcept { return sequencer.get(); }

    // Sequencer::SequenceOwner: the sequence hits the session's drumming pads. Audio thread.
    void playPadEvent (bool on, int padIndex) override;
    bool isHoldLoopPad (int padIndex) const override;
    /** Message thread: the recorded sequence becomes a track of the library and the pad's media. */
    void sequenceRecorded (const juce::String& midiFilePath) override;
    void sequenceRecordingFailed() override;

    int getPlayModeId() const noexcept { return playModeId; }
    /** Also stored in the pad row. */
    void setPlayModeId (int id);
    static juce::String getPlayModeName (int id);
    /** The command's write: grid pads take 0..2, drumming pads 1..3 (clamped); -1 stays -1. */
    void setPlayModeCommand (int id);
    int getPlayModeValue() { return playModeId; }

    const juce::String& getMediaPath() const noexcept { return mediaPath; }
    void setMediaPath (const juce::String& path) { mediaPath = path; }
    /** Whether the processor holds a source to play. Any thread. */
    void setSourceReady (bool ready) noexcept { sourceReady.store (ready); }

    // States. Any thread.
    bool isPlaying() const noexcept { return playing.load(); }
    void setPlayingFlag (bool isNowPlaying) noexcept { playing.store (isNowPlaying); }
    bool getState() const noexcept { return stateIndicator.load(); }
    void setStateIndicator (bool on) noexcept { stateIndicator.store (on); }
    bool isLoading() { return loading.load(); }
    bool isPressed() { return pressed.load(); }
    bool isQuantizePending() { return quantizePending.load(); }
    bool isRecordWaiting() { const int a = recordAction.load(); return a == 1 || a == 2; }
    int getRequestedPlayState() const noexcept { return requestedPlayState.load(); }
    void setRequestedPlayState (int state) noexcept { requestedPlayState.store (state); }
    void setRecordAction (int action) noexcept { recordAction.store (action); }
    int computePadState() const noexcept;

    int getPadState() { return computePadState(); }
    int getPadColorState();
    int getColorId();
    void setColorId (int id);
    int getChannelRoute();

    void publishState (int controlId, const control::ControlValue& value);
    void publishString (int controlId, const juce::String& text);
    juce::String getPublishedString (int controlId) const;
    juce::String getMediaName() { return getPublishedString (mediaNameCommand); }
    /** Why the pad's media could not be played ("MediaError"); empty while it plays or is empty. */
    juce::String getMediaError() { return getPublishedString (mediaErrorCommand); }
    void publishColor();
    void updatePadState (bool force);
    /** Publishes "DirectPlayState" and tells every listener; message thread. */
    void notifyPlayState();
    void notifyAllListeners();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    //==============================================================================
    // Play path (PadPlay.cpp). Message thread, except where said.
    enum PlayCommand { stateCommand = 27, playCommand = 33, playAndVolumeCommand = 34, volumeCommand = 35,
                       normalPlayCommand = 38, playPauseCommand = 39, mediaProgressCommand = 41, beatProgressCommand = 42,
                       playPositionCommand = 43, quantizeValueCommand = 54, quantizeValueStringCommand = 55,
                       playDeniedCommand = 71 };
    static constexpr int progressTimer = 0, seekTimer = 1, progressPeriodMs = 33, seekDelayMs = 100;

    void setPlayAndVolume (double velocity);
    void setPlay (bool on) { setPlayAndVolume (on ? 1.0 : 0.0); }
    /** Goes to the state a remote app's toggle shows: started as a press starts it, stopped as the
        skin's stop stops it, whatever the play mode makes of a release. */
    void setPlayState (bool on);
    void setNormalPlay (double value);
    void setPlayPause (bool on);
    bool isPlayPauseOn();
    void setDirectPlay (bool on);
    void setState (bool on);
    virtual void onPress (bool down);
    /** Starts or stops the processor at once. Message or audio thread. */
    virtual void setPlaying (bool play);
    void requestPlayState (int quantizeIndex);
    void requestStop (int quantizeIndex);
    /** The autopilot's start or stop: reverses a pending opposite request, else asks like a press. */
    void requestFromAutopilot (bool play, int quantizeIndex);
    void stopPlayingNow();
    /** Drops a quantised request waiting for its grid point. */
    void dropPendingRequest();

    void firePendingActionNow();
    void blink (bool on, bool force);
    int getQuantizeIndex() const;
    bool needsQuantize (int quantizeIndex) const;
    void setQuantizeValue (double beats);
    double getQuantizeValue();
    void setVolume (double volume);
    double getVolume() { return volume.load(); }
    double getVelocity() { return velocity.load(); }
    void seek (double fraction);
    double getMediaProgress();
    double getBeatProgress();
    /** "One Shot Retrigger Mode": a press on a playing one-shot pad restarts it. */
    void setRetrigger (bool on) noexcept { retrigger.store (on); }
    void setVelocitySensitive (bool on) noexcept { velocitySensitive = on; }
    bool isActionScheduled() const noexcept { return actionScheduled.load(); }
    /** 65 seconds read "1:05", 3725 seconds "1:02:05". */
    static juce::String timeText (int seconds);

    /** The action due at the grid point; true when it is done. Audio thread (or message thread when fired now). */
    bool performQuantizedAction();
    bool executeQuantizedAction (int) override { return performQuantizedAction(); }
    /** The processor's play state: recorded here, handed to the message thread. Audio or message thread. */
    void audioProcessorParameterChanged (ombra::OmbraAudioProcessor* processor, int index, float value) override;

    // Library rows (PadPersistence.cpp) and media loading (PadMedia.cpp).
    enum MediaCommand { mediaPathCommand = 1, mediaIdCommand = 2, substitutePathCommand = 3, substituteNameCommand = 4,
                        mediaBeatsCommand = 6, mediaBpmCommand = 7, mediaTypeCommand = 8, mediaDurationCommand = 15,
                        hasSubstituteCommand = 22, playModeCommand = 40 };
    /** 64 beats at 85 BPM: longer clips play once. */
    static constexpr double oneShotThresholdSeconds = 45.1764705882353;

    /** Takes a row of "sampleTracks" or "samplePads"; false when it was refused or its media is missing. */
    bool attachRow (samples::Database::ItemPtr item, bool fillNew, bool resetSubstitute);
    /** Applies the rows to the pad and republishes its states. */
    virtual void refreshFromRows();
    void listenToRows();
    void stopListeningToRows();
    /** Writes the pad's place (temporary: a place no pad uses) into its row and saves it at once. */
    void moveRow (bool temporary);
    /** Empties the pad; with deleteRow its pad row leaves the library (its tracks stay). */
    bool clear (bool deleteRow);
    samples::SamplePad* getPadRow() const noexcept { return padRow.get(); }
    samples::SampleTrack* getMediaTrack() const noexcept { return mediaTrack.get(); }
    samples::SampleTrack* getAudioSubstituteTrack() const noexcept { return audioSubstituteTrack.get(); }
    /** The preview pad attaches rows without writing to the library. */
    void setSaveToDatabase (bool shouldSave) noexcept { saveToDatabase = shouldSave; }
    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement* element) override;

    virtual void loadMedia (const juce::String& path);
    /** False without a processor or when a new clip reached it meanwhile. */
    bool unloadMedia();
    void startLoading();
    void reloadMedia();
    /** The loader's answer, on the message thread. */
    void asyncReaderCreated (juce::AudioFormatReader* reader, int errorCode, const juce::String& errorText) override;
    /** Marks the pad and tells the performer which file cannot be played, and why. */
    void reportUnplayableMedia (int errorCode, const juce::String& errorText);
    /** Takes the media error back, whichever road set it: the pad's media changed. */
    void clearMediaError();
    const juce::String& getAudioSubstitutePath() const noexcept { return audioSubstitutePath; }
    /** The file whose sound the pad plays: the audio substitute's, else the media's. */
    const juce::String& getAudioFilePath() const noexcept { return audioSubstitutePath.isNotEmpty() ? audioSubstitutePath : mediaPath; }
    double getDurationMs() const noexcept { return durationMs; }
    double getMediaBpm() const noexcept { return bpm; }
    int getBeats() const noexcept { return beats; }
    double getRegionStart() const noexcept { return regionStart; }
    double getRegionLength() const noexcept { return regionLength; }

    // The play region (PadRegionMode.cpp). Message thread.
    static constexpr int envelopeTimer = 3;
    /** On: "StartPosition" and "EndPosition" edit the clip's partial region over the whole file;
        off: the envelope's start and end over the region. */
    void setRegionMode (bool on);
    bool isRegionMode() const noexcept { return regionMode; }
    /** Ignored unless 0 <= start, end <= 1 and the region is at least 1/100 of the clip. */
    void setRegion (double start, double end);
    /** The end stays where it was. */
    void setRegionStart (double x);
    void setRegionEnd (double x);
    /** The region's in region mode, else the envelope's. */
    double getStartPosition();
    double getEndPosition();
    bool hasPictureMedia() const noexcept { return hasPicture; }
    bool isWithoutAudio() const noexcept { return noAudio; }
    /** The media is a recorded sequence (its notes are shown rather than a waveform). */
    bool isSequenceMedia() const noexcept { return isSequence; }

    //==============================================================================
    // The command table (PadCommands.cpp) and the settings, edits and texts it reaches
    // (PadSettings.cpp, PadEditing.cpp). Message thread.
    enum SettingCommand { mediaKeyCommand = 9, instrumentIdCommand = 10, instrumentCommand = 11, videoCategoryIdCommand = 12,
                          videoCategoryCommand = 13, sampleTypeIdCommand = 14, videoResolutionCommand = 17,
                          revealMediaCommand = 18, revealAudioCommand = 19, mediaEditableCommand = 20, editMediaCommand = 21,
                          reloadMediaCommand = 23, unloadCommand = 24, unloadKeepingRowCommand = 25, unloadSubstituteCommand = 26,
                          selectCommand = 31, muteCommand = 36, artworkPathCommand = 45, resetArtworkCommand = 46,
                          artworkThumbCommand = 47, playingTrackCommand = 48, playingPackTrackCommand = 49,
                          tempoFollowCommand = 50, speedFactorCommand = 51, speedFactorTextCommand = 52, timeStretchCommand = 53,
                          startCommand = 57, endCommand = 58, attackCommand = 59, decayCommand = 60, sustainCommand = 61,
                          releaseCommand = 62, resetEnvelopeCommand = 63, gainCommand = 64, gainTextCommand = 65,
                          reverseCommand = 66, panCommand = 67, repeatCommand = 68, repeatTextCommand = 69,
                          transposeCommand = 70, focusDeniedCommand = 72, recordCommand = 73, recordDrumsCommand = 74,
                          overdubCommand = 76, recordLengthCommand = 77, recordLengthTextCommand = 78,
                          recordProgressCommand = 79, recordCountDownCommand = 80, sendToDrumPadCommand = 81,
                          replayQuantizeCommand = 82, dropBpmCommand = 83, calcBpmCommand = 84, toggleBpmCommand = 85,
                          doubleBpmCommand = 86, doubleBpmEnabledCommand = 87, halveBpmCommand = 88,
                          halveBpmEnabledCommand = 89, mixerChannelCommand = 90, videoHueCommand = 92,
                          videoContrastCommand = 93, videoBrightnessCommand = 94, videoSaturationCommand = 95,
                          videoKeyOnCommand = 96, videoKeyColorCommand = 97, videoKeyRedCommand = 98,
                          videoKeyGreenCommand = 99, videoKeyBlueCommand = 100, videoKeyParam1Command = 101,
                          videoKeyParam2Command = 102, videoScaleCommand = 103, videoXPositionCommand = 104,
                          videoYPositionCommand = 105, declareGeneratorCommand = 106, firstGeneratorCommand = 107,
                          lastGeneratorCommand = 114, videoFxCommand = 32 };
    /** Room for every command number of a pad and of a focused pad. */
    static constexpr int commandSlots = 128;

    /** Adds the whole command table; the family is set first. */
    void registerCommands();
    /** The commands a kind of pad adds to the table, before the pad joins the control centre. */
    virtual void registerOwnCommands() {}
    void setSetting (int command, double value);
    /** A setting written by its command, as a skin or a controller sends it: the end of a loop with a
        tempo moves by halving or doubling the loop, so that it stays whole beats. */
    void setSettingFromControl (int command, double value);
    double getSetting (int command);
    void setSettingText (int command, const juce::String& text);
    juce::String getSettingText (int command);
    void performTrigger (int command);
    /** Gives every stored setting of the rows to the pad and its processor and publishes it. */
    void loadSettingsFromRows();

    /** Writes a path: a local file (no address, no device) goes through the session's importer. */
    void setMediaPathText (const juce::String& path);
    /** "duplicate|C1L2", "move|C1L2", "filesystem|path", "table|id" or empty (unload). */
    void setMediaId (const juce::String& text);
    /** A grid pad keeps its media in the pack loaded: with none, the grid has no pads to play, so
        media given to one is refused with a word rather than shown on a pad that never plays. */
    bool refusedForWantOfAPack (const juce::String& media) const;
    /** The pad takes the other pad's media and settings; false when there was nothing to take. */
    bool copyFrom (Pad& source);
    /** The two pads exchange their contents (either may be empty); their rows follow. */
    static bool swap (Pad& a, Pad& b);
    /** This pad's contents go to the other pad, which may be in another session; this pad is emptied. */
    bool moveTo (Pad& target);
    //==============================================================================
    // The picture's settings and the generator's controls (PadVideo.cpp). Message thread.
    /** One control a generator declares: its type ("float", "bool", ...), its name in the generator
        state, and its value from 0 to 1 (or a switch) before the performer moved it. */
    struct GeneratorControl
    {
        juce::String type, name;
        juce::var normalValue;
    };
    static constexpr int numGeneratorControls = 4;

    /** A colour or placement value of the media's track (command 92..95 or 101..105); without a media
        track nothing is stored. The value is published in every case. */
    void setVideoValue (int command, double x);
    /** The track's value, or the default shown without a media track. */
    double getVideoValue (int command) const;
    void setVideoKeyEnabled (bool on);
    bool isVideoKeyEnabled() const;
    /** Six or eight hexadecimal digits, read as ARGB (six give alpha 0); any other text only
        republishes the stored colour. */
    void setVideoKeyColorText (const juce::String& text);
    /** component 0, 1 or 2 (red, green, blue) of the key colour, x from 0 to 1. */
    void setVideoKeyColorComponent (int component, double x);
    /** Lower-case hexadecimal ARGB without leading zeros; empty without a media track. */
    juce::String getVideoKeyColorText() const;
    double getVideoKeyColorComponent (int component) const;
    void publishVideoKeyColor();

    /** The user FX on the pad's picture: a user FX's uri as the FX list gives it (the file's path
        and "?"), empty for none. Kept as given, up to a path's length (longer text is none): the
        renderer takes only a user's FX file it finds. Published in every case. */
    void setVideoFx (const juce::String& uri);
    const juce::String& getVideoFx() const noexcept { return videoFx; }

    /** The video engine's word that the pad's shader is not drawn and why (the pad's media error),
        or, empty, that its new build is: only an error told this way is taken back. */
    void reportShaderFailure (const juce::String& why);
    /** The video engine's word that the pad's generator now declares these controls. */
    void declareGeneratorControls (const std::vector<GeneratorControl>& declarations);
    const juce::Array<juce::var>& getGeneratorControls() const noexcept { return isfControls; }
    /** Control n from 1: its value in the pad row's generator state, else its declared value; 0
        without a pad row or past the declared controls. */
    double getGeneratorFloat (int n) const;
    void setGeneratorFloat (int n, double x);
    bool getGeneratorBool (int n) const;
    void setGeneratorBool (int n, bool on);

    //==============================================================================
    // Recording into the pad (PadRecording.cpp). Message thread.
    /** "Record": a sample from the recording input becomes the pad's clip. */
    void setRecordSample (bool on);
    /** "RecordDrumPads": the presses of the drumming pads become the pad's sequence. */
    void setRecordDrumPads (bool on);
    int getRecordLengthBeats();
    /** "RecordLength": an index 5..9 of the repeat table (1 to 16 beats). With "Overdub" on, a clip
        of 1, 2, 4, 8 or 16 beats decides the length instead. */
    void setRecordLength (int index);
    /** "Overdub": a take records over the clip and lasts as long as it. */
    void setOverdub (bool on);
    /** "ReplaySequenceQuantizeValue" (set): -1 without a sequencer or while the sequence replays on
        the loaded pack's drum quantise, else the sequencer's quantise in beats. */
    double getReplayQuantize() const;
    /** The pack's drum quantise changed: a sequence that follows it replays on the new value. */
    void packDrumQuantizeChanged();
    /** A drumming-pad press while the pad records its sequence. */
    void recordPadEvent (int padIndex, bool down);
    /** The session's sample recorder wrote the take's file (status empty) or could not (why not). */
    void sampleTakeWritten (const juce::String& status);

    /** Whether a press may start the pad: false publishes PlayDenied. */
    bool mayPlay();

protected:
    /** The preview pad's unquantised play: while it is set, play/pause reads off. */
    void setFreePlayFlag (bool on) noexcept { freePlay = on; }

private:
    // A clip moved to another cell (PadPlay.cpp).
    /** What a clip was doing in the cell it leaves: whether it played and where in the clip (a
        fraction), and the start or stop that waited for a grid point, with the grid's quantise index. */
    struct PlayToMove
    {
        bool playing = false;
        double position = 0.0, clockBeats = 0.0;   // and the clock's beats when it was there
        int request = -1, quantizeIndex = 9;
    };
    /** The clip's play, taken before it moves: its waiting request is dropped here. */
    PlayToMove takePlayToMove();
    /** Before the pad loads a moved clip: a playing one starts as soon as it is handed over. */
    void expectMovedClip (const PlayToMove& incoming) noexcept { reloadWhilePlaying = incoming.playing; }
    /** The pad took a moved clip (incoming) in place of its own (left): the clip plays on from where
        it was and its waiting request waits here for the same grid point; the clip that left stops
        here. */
    void takeMovedPlay (const PlayToMove& incoming, const PlayToMove& left);
    /** Waits again for the grid point of a request taken from a pad. */
    void requestAgain (const PlayToMove& moved);
    /** The moved clip goes on where it would be now, had it played on in its old cell. */
    void continueMovedClip (const PlayToMove& moved);

    std::unique_ptr<samples::SampleTrack> mediaTrack, audioSubstituteTrack;
    std::unique_ptr<samples::SamplePad> padRow;
    RowSlots rowSlots;
    bool attaching = false, saveToDatabase = true, regionMode = false;
    bool hasPicture = false, noAudio = false, isSequence = false, substituteRemoved = false, reloadWhilePlaying = false;
    bool readerNoAudio = false, readerPartial = false, envelopeChanged = false, loopEdited = false;
    std::optional<PlayToMove> movedClipArriving;   // a moved playing clip whose reader is on its way
    /** The take the pad plays is read back from its file (takeReadBack), and the file's clip is on its
        way to take the take's place in play (clipInPlaceOfTake). */
    bool takeReadBack = false, clipInPlaceOfTake = false;
    juce::String audioSubstitutePath, readerRequestPath;
    double bpm = 0.0, baseBpm = 0.0, durationMs = -1.0, regionStart = -1.0, regionLength = 1.0, processorLengthMs = 0.0;
    int beats = 0;
    juce::int64 loadingJobId = 0;
    juce::CriticalSection lock;

    std::unique_ptr<Sequencer> sequencer;
    juce::NamedValueSet recordTrackValues;
    juce::File recordFile;
    int recordQuantizeIndex = 9;
    /** The armed take starts a lead ahead of its grid point. */
    std::atomic<bool> recordStartsAhead { false };
    std::atomic<bool> recordStartedAtGridPoint { false };
    bool replayQuantizeFollowsPack = true;
    double recordProgress = 0.0;

    void setRecord (bool on);
    /** The sequencer replays on the beats, or on the pack's drum quantise when they are negative. */
    void applyReplayQuantize (double beats);
    /** Beats left before an armed take starts (counting the current one), -1 when none is armed
        or the grid is shorter than a beat; published when it changes. */
    void updateRecordCountdown();
    void setRecordCountdown (int beatsLeft);
    /** The running take's progress (the sequence's or the sample's), -1 while the pad records nothing. */
    double getTakeProgress() const;
    /** Published when it changes; 0 without a take. */
    void publishRecordProgress (double take);
    void prepareRecordingTrack (int beats, bool pattern);
    juce::File makeRecordingFile (const juce::String& extension) const;
    bool prepareSampleTake (int beats);
    /** The mode the take will play in: the pad's, or the one its new row will get. */
    int takePlayMode() const;
    void startRecordQuantized();
    /** Drops a recording armed for the grid point, and what was prepared for it. */
    void cancelArmedRecording();
    void setRecordState (bool on);
    /** At the grid point. Audio thread: atomic stores only. */
    void startRecordingOnTheBeat() noexcept;
    void publishRecordFlag (int command, bool on);
    /** A drumming pad's press goes into the sequence the main grid's focused pad records. */
    void forwardPressToRecording (bool down);
    void recordingStartedOnTheBeat();
    void endRecording();
    /** The recording's file becomes a track of the library and the pad's media; false when it could not. */
    bool takeRecordedTrack (const juce::String& path, int mediaType);

    /** Reads a MIDI file into the sequencer and gives the pad a silent clip of its length; false
        when the pad has no sequencer or the file is no pad sequence. */
    bool loadSequence (const juce::String& path);
    /** The tempo of a sequence's silent clip: a beat of it lasts 500 ms. */
    static constexpr double sequenceBpm = 120.0;
    void publishPositions();
    /** The start and end reach the processor once they rest for a moment. */
    void scheduleEnvelope();
    /** A clip that came: its loop, as the rows keep it, reaches the processor and is measured. */
    void scheduleLoadedEnvelope();
    void applyEnvelope();
    void tellSessionPadChanged();
    void attachTrack (samples::Database::ItemPtr item, bool resetSubstitute, bool fillNew, bool& isSubstitute);
    bool attachPadRow (samples::Database::ItemPtr item, bool& isSubstitute);
    void insertPadRow (samples::Database& database, bool fillNew);
    juce::int64 getRowGridId() const;
    int getRowMixerChannel() const;
    juce::NamedValueSet placeOfThisPad() const;
    bool takeMedia (bool fillNew, bool isSubstitute);
    void takeMediaWithoutReload (const samples::SampleTrack& source, bool isSubstitute, const juce::String& path);
    void unloadAudioSubstitute();
    void releaseRows();
    std::array<samples::CollectionGenericElement*, 3> getRowObjects() const;
    void publishTempoStates (int beatCount, double tempo);
    static double tempoOf (const samples::SampleTrack& track);
    void readTrack (const samples::SampleTrack& track);
    /** The tempo, beats and region of the track, or none without a track. */
    void readMediaOf (const samples::SampleTrack* track);
    bool requestReader();
    void setLoading (bool isLoading);
    void notifyMediaChanged();
    void cancelLoading();

private:
    bool isRetrigger() const noexcept;
    bool isPlayingOrStarting();
    void applyExclusivity (int quantizeIndex);
    void cancelPendingAction();
    void setQuantizePending (bool on);
    bool setQuantizeIndex (double beats);
    void publishPlayFeedback();
    void publishProgress();
    bool playingValue() { return isPlaying(); }
    bool stateValue() { return getState(); }
    juce::String getQuantizeValueString() { return getPublishedString (quantizeValueStringCommand); }
    juce::String getPlayPositionString() { return getPublishedString (playPositionCommand); }
    void handleRelayedState() override;
    void timerCallback (int timerId) override;

    /** The settings written to the pad, by command; one never written reads its default. Flat: every
        command read, written and republished looks its setting up. */
    std::array<std::optional<double>, commandSlots> settings {};
    juce::Array<juce::var> isfControls;
    bool showsShaderFailure = false;
    juce::String videoFx;
    std::vector<std::unique_ptr<PadSetting>> settingBindings;
    bool applyingRows = false;

    void addSettingCommand (int command, const char* identifier, const char* displayName, int kind, int ioMode, bool hidden);
    void applySetting (int command, double value);
    void storeSettingInRows (int command, double value);
    bool readSettingFromRows (int command, double& value) const;
    void publishSetting (int command, double value);
    /** The texts derived from a setting; -1 for all of them. */
    void publishSettingTexts (int command);
    void setMediaBpmAndBeats (double tempo, int beatCount);
    void giveTempoToProcessor();
    /** Sets the loop's tempo and beats, estimated again from its length when it changed (or when
        forced) near the tempo it had: the envelope's start to end, or in region mode the region near
        the tempo the clip had before region editing. A loop too short for any tempo becomes one beat.
        A sequence's loop is counted at its tempo instead. */
    void recalcBpm (bool force);
    /** A sequence's loop in whole beats (one at least) at the tempo it plays at, its own when it
        has none; a loop shorter than a beat holds no tempo. */
    static void countSequenceLoop (double loopMs, double& tempo, int& beatCount);
    /** The envelope's start and end span one beat at the clip's tempo, inside the clip. */
    void cutLoopToOneBeat (double clipMs);
    /** The end the end control asks for with a value: below the end halves the loop, above it doubles
        it, while the loop keeps a beat or more and ends inside the clip; without a tempo it steps. */
    double endFromControl (double requested);
    /** The start (outside region mode), attack, decay and release: a control value says only which
        way the setting moves by one edit step. */
    bool isSteppedByControl (int command) const noexcept;
    /** With "ADSR edit snap" on and a tempo, the snap's part of a beat as a fraction of the clip
        (while the clip is longer than it), else 1/100. */
    double getEditStep() const;
    /** current moved one edit step towards requested from the step grid's nearest point, within
        0..1; current itself when requested equals it or is no number. */
    double stepFrom (double current, double requested) const;
    /** A clip plays stretched to the clock only strictly between 50 and 300 BPM, and doubling
        stops at 32 beats; halving needs two beats. */
    bool canDoubleBpm() const noexcept;
    bool canHalveBpm() const noexcept;
    void doubleBpm();
    void halveBpm();
    /** Estimates a tempo for a clip that has none. */
    void calcBpm();
    void dropBpm();
    void toggleBpm();
    void resetEnvelope();
    void setMediaName (const juce::String& name);
    void setMediaKey (const juce::String& name);
    void setArtworkPath (const juce::String& path);
    /** The commands of the picture and the generator, reached through the shared setting binding. */
    static bool isVideoCommand (int command) noexcept;
    void setVideoSetting (int command, double value);
    double getVideoSetting (int command) const;
    void publishVideoSettings();
    void publishGeneratorControls();
    juce::var getGeneratorValue (int n) const;
    void setGeneratorValue (int n, const juce::var& value);
    void storeVideoKeyColor (juce::uint32 argb);
    void tellVideoSettingsChanged();
    void revealFile (const juce::String& path);
    void sendToDrumPad (int packedPosition);
    void select();
    Pad* findPadAt (const juce::String& position) const;
    void publishPlayingTrack();
    void takeRepeatFromProcessor();
    /** The processor loops or plays once as the play mode says. */
    static void givePlayModeTo (PadAudioProcessor& processor, int mode);
    /** The play mode a new pad row gets for a clip of that length. */
    int newRowPlayMode (double seconds) const noexcept;
    /** The session's block starts the stopped clock for a grid pad that starts, and the pad with it. */
    void tellSessionPlayState (bool play);

    std::atomic<PadAudioProcessor*> playProcessor { nullptr };
    std::atomic<double> velocity { 0.0 }, volume { 1.0 };
    std::atomic<bool> actionScheduled { false }, retrigger { false }, repeatChanged { false };
    bool velocitySensitive = true, lastPress = false, freePlay = false, notifiedPlaying = false;
    // Read by the autopilot on the audio thread.
    std::atomic<bool> usePackQuantize { true };
    std::atomic<int> quantizeIndex { 5 };
    bool quantizeEnabled = true;
    int playPositionSeconds = -1;
    double seekTarget = 0.0, progress = 0.0, beatProgress = 0.0;

    DeviceMapper* const deviceMapper;
    const int column, kind, row;
    const int familyIndex, deviceIndex;

    std::atomic<PadProcessor*> audioProcessor { nullptr };
    std::atomic<int> playModeId { -1 };   // read by the autopilot on the audio thread
    juce::String mediaPath;
    std::atomic<bool> playing { false }, stateIndicator { false }, loading { false }, pressed { false },
                      quantizePending { false }, sourceReady { false };
    std::atomic<int> requestedPlayState { -1 }, recordAction { -1 };
    int padState = empty;
    std::array<juce::String, commandSlots> stringStates;   // the text last published, by command
    juce::Array<Listener*> listeners;

    /** From the last to the first, re-reading the size: a listener may remove itself while it is told. */
    template <typename Call>
    void callListeners (Call&& call)
    {
        for (int i = listeners.size(); --i >= 0;)
            if (i < listeners.size())
                call (*listeners.getUnchecked (i));
    }
};

} // namespace marlowfen_engine
