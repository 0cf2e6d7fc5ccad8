#pragma once

#include "control/Controlled.h"
#include "ombra/rec/RecorderListener.h"
#include "services/settings/SettingsListener.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace ombra
{
class Recorder;
}

namespace marlowfen_engine
{

/** The output recorder in the control space: the "Recorder" commands start and stop a recording and
    show its state and elapsed time. It carries the recording settings (folder, format, quality) to
    the recorder, records source A, and hands every finished recording to the session unless the
    video engine takes it. Message thread. */
class RecorderControllable : public control::Controlled,
                             public ombra::RecorderListener,
                             private juce::Timer,
                             public settings::SettingsListener
{
public:
    /** What the recorder controls ask of the session. */
    class Session
    {
    public:
        virtual ~Session() = default;
        virtual bool startRecording() = 0;
        virtual void stopRecording() = 0;
        /** What registerRecording's flags say of a recording. */
        enum RecordingFlags { videoRecording = 1, audioLost = 2 };
        /** Keeps a finished recording in the session's library. */
        virtual void registerRecording (const juce::String& paths, double durationMs, int flags) = 0;
        /** The video engine's bridge, which hears of recordings too; null without video. */
        virtual ombra::RecorderListener* getVideoRecorderListener() { return nullptr; }
        /** Whether the video engine takes over the finished audio recording (with registerRecording's
            flags), with the take's length. */
        virtual bool videoTakesRecording (const juce::String&, double, int) { return false; }
    };

    enum Command { record = 1, recordState, elapsedTime };
    enum State { idle, recording, waitingForSignal };
    static constexpr int family = 30, instance = 1;

    /** Registers the commands with the control centre when one exists, and follows the settings
        "recBasePath", "recAudioFormat" and "recQuality" of the manager (may be null; it must
        outlive this object). */
    RecorderControllable (Session& session, ombra::Recorder& recorder, settings::SettingsManager* settings = nullptr);
    ~RecorderControllable() override;

    bool isRecording();
    /** True starts a recording, unless one waits for its signal: then, as false does, it stops. */
    void setRecording (bool on);
    int getRecordState();
    juce::String getElapsedText() { return elapsedText; }
    void stopIfRecording();
    /** The session's video recorder listener replaced previous (either may be null): the output
        recorder tells the new one from now on. */
    void videoListenerChanged (ombra::RecorderListener* previous);

    /** "mm:ss" below an hour, then "h:mm:ss" and "hh:mm:ss"; only the last two digits of the hours. */
    static juce::String formatElapsed (int seconds);

    void recorderStateChanged (ombra::Recorder*, ombra::RecorderState state) override;
    void recordingFinished (ombra::Recorder*, juce::String paths) override;
    void settingChanged (settings::SettingsManager* manager, int id) override;

    static inline std::atomic<int> liveInstances { 0 };

private:
    Session& session;
    ombra::Recorder& recorder;
    settings::SettingsManager* settings;
    bool recordValue = false;
    int recordStateValue = idle;
    juce::String elapsedText;
    int lastSeconds = 0;

    void registerControls();
    void applySetting (int id);
    /** wasRunning: the recorder ran until this refresh, so its count is the recording's length. */
    void refreshElapsedTime (bool wasRunning);
    void timerCallback() override;
};

} // namespace marlowfen_engine
