#pragma once

#include "control/Controlled.h"
#include "engine/audio/PadProcessor.h"

#include <atomic>
#include <map>

namespace marlowfen_engine
{

class DeviceMapper;

/** One cell of the session: a grid pad, a drumming pad, the preview pad or a focused pad. It holds the
    pad's identity in the control space, its play-mode and media fields, its derived states and its
    listeners, and publishes its states to the control centre.
    Message thread, except where said: the fields the audio thread reads or writes are atomics. */
class Pad : public control::Controlled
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
                   channelRouteCommand = 91 };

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

    void setAudioProcessor (PadProcessor* processor) noexcept { audioProcessor.store (processor); }
    PadProcessor* getAudioProcessor() const noexcept { return audioProcessor.load(); }

    int getPlayModeId() const noexcept { return playModeId; }
    void setPlayModeId (int id) noexcept { playModeId = juce::jlimit (-1, 3, id); }
    static juce::String getPlayModeName (int id);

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
    void publishColor();
    void updatePadState (bool force);
    /** Publishes "DirectPlayState" and tells every listener; message thread. */
    void notifyPlayState();
    void notifyAllListeners();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    DeviceMapper* const deviceMapper;
    const int column, kind, row;
    const int familyIndex, deviceIndex;

    std::atomic<PadProcessor*> audioProcessor { nullptr };
    int playModeId = -1;
    juce::String mediaPath;
    std::atomic<bool> playing { false }, stateIndicator { false }, loading { false }, pressed { false },
                      quantizePending { false }, sourceReady { false };
    std::atomic<int> requestedPlayState { -1 }, recordAction { -1 };
    int padState = empty;
    std::map<int, juce::String> stringStates;
    juce::Array<Listener*> listeners;

    template <typename Call>
    void callListeners (Call&& call);
};

} // namespace marlowfen_engine
