#pragma once

#include "control/Controlled.h"
#include "engine/tempo/SessionBeatDevice.h"
#include "engine/tempo/TempoTapper.h"
#include "services/settings/SettingsListener.h"

#include <juce_events/juce_events.h>

namespace marlowfen_engine
{

/** The user's side of the master clock: the "BeatClock" commands (start and stop, tempo, tap
    tempo, reset, progress, beat, audio-input tempo analysis), the beat lamp and the progress that
    its listeners (the video controller) follow. Message thread: the clock tells it of changes on
    the message thread only. */
class BeatDeviceController : public control::Controlled,
                             public clocks::BeatClockListener,
                             private juce::Timer,
                             public settings::SettingsListener
{
public:
    /** What the controller asks of the session. */
    class Session
    {
    public:
        virtual ~Session() = default;
        virtual bool isMasterClockStopped() = 0;
        virtual void setClockStopRequested (bool stop) = 0;
        virtual void onTempoChanged (double bpm) = 0;
        virtual void setBeatLamp (bool on) = 0;
        /** Whether the audio input goes to the live tempo detector. */
        virtual void setAudioInputBpmAnalysis (bool on) = 0;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void beatDeviceProgressChanged (BeatDeviceController*, double beatProgress, double sixteenBeatProgress) {}
    };

    enum Command { startStop = 1, toggleStartStop, resetClockCommand, progress, bpmCommand, incBpm, decBpm, beatCommand,
                   tapTempoCommand, audioInputBpm };
    static constexpr int family = 28;
    static constexpr double minBpm = 20.0, maxBpm = 999.0;

    /** Registers the commands with the control centre when one exists, and listens to the
        settings manager (may be null; it must outlive this object). */
    BeatDeviceController (int index, Session& session, settings::SettingsManager* settings = nullptr,
                          TempoTapper::Clock tapClock = {});
    ~BeatDeviceController() override;

    void attachBeatDevice (SessionBeatDevice& device);
    BeatClock* getBeatClock() const noexcept { return clock; }

    /** Clamped to minBpm..maxBpm. */
    void setBpm (double bpm);
    /** The "BPM" control's setter: a tempo outside minBpm..maxBpm is refused, the tempo kept. */
    void setBpmFromControl (double bpm);
    /** While the clock runs, the tempo applies from the clock's next beat (BeatClock::setBpmFromNextBeat). */
    void applyBpm (double bpm);
    /** The tempo asked last, applied or not yet. */
    double getBpm();
    void incrementBpm();
    void decrementBpm();
    void tapTempo();
    void setAudioInputBpmAnalysis (bool on);
    bool isAudioInputBpmAnalysis() { return audioInputBpmAnalysis; }
    bool isStarted();
    void setStarted (bool on);
    void toggleStarted();
    void setClockRunning (bool on);
    void resetClock();
    void resetClockAndPublish();
    double getProgressValue();
    int getBeat() { return beat; }
    void publishProgress();
    void setProgressIndex (int index) noexcept { progressIndex = index; }
    /** The clock progress published: 5 over four beats, 7 over sixteen ("Master Clock Num Beats"). */
    int getProgressIndex() const noexcept { return progressIndex; }

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    void beatClockTempoChanged (clocks::BeatClock*) override;
    void beatClockPositionChanged (clocks::BeatClock*) override;
    void beatClockRunningStateChanged (clocks::BeatClock*) override;
    void settingChanged (settings::SettingsManager* manager, int id) override;

private:
    const int index;
    Session& session;
    settings::SettingsManager* settings;
    SessionBeatDevice* beatDevice = nullptr;
    BeatClock* clock = nullptr;
    int beat = 0;
    double beatPeriodMs = -1.0, beatPhaseMs = 0.0;
    bool beatLampOn = false;
    int progressIndex = 5;
    juce::Array<Listener*> listeners;
    TempoTapper tapper;
    bool audioInputBpmAnalysis = false;

    void registerControls();
    void publishState (int command, const control::ControlValue& value);
    void timerCallback() override;
};

} // namespace marlowfen_engine
