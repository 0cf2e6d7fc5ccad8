/*
 * Turns the performer's commands into requests to the master clock and the session, and publishes
 * the results. Tempo commands, whether sent, nudged or tapped, meet in applyBpm, which asks the
 * clock to change from a coming beat; start and stop only ask the session, while setClockRunning
 * moves the clock itself. In return the clock's callbacks keep the beat period and phase, by which
 * one timer flashes the beat lamp. attachBeatDevice must come first: without a clock, tempo and
 * reset commands do nothing, and tempo, progress and the started state read 0 or false.
 */
#include "engine/tempo/BeatDeviceController.h"

#include "control/ControlCenter.h"
#include "engine/EngineControls.h"
#include "control/MethodControls.h"
#include "services/settings/SettingsManager.h"

#include <cmath>

namespace marlowfen_engine
{

namespace beat_device_controller
{
constexpr const char* numBeatsKey = "Master Clock Num Beats";
} // namespace beat_device_controller

BeatDeviceController::BeatDeviceController (int controllerIndex, Session& owner, settings::SettingsManager* settingsManager,
                                            TempoTapper::Clock tapClock)
    : index (controllerIndex), session (owner), settings (settingsManager), tapper (std::move (tapClock))
{
    // Comes before the settings check, so the controls exist even when there are no settings.
    registerControls();
    if (settings == nullptr)
        return;
    settings->addListener (this);
    // A saved count holds from the start, not only once it is changed again.
    if (const int id = settings->getIdForKey (beat_device_controller::numBeatsKey); settings->hasSetting (id))
        settingChanged (settings, id);
}

BeatDeviceController::~BeatDeviceController()
{
    if (settings != nullptr)
        settings->removeListener (this);
    if (clock != nullptr)
        clock->removeListener (this);
    stopTimer();
}

void BeatDeviceController::registerControls()
{
    using namespace control;
    using Self = BeatDeviceController;
    // The device index is one above index, as in publishState; if the two differed, values would
    // be published under another device than the one holding the controls.
    setFamily (FamilyIndex (family), DeviceIndex ((std::uint32_t) index + 1), "BeatClock");
    const auto add = [this] (Control* c, int command, const char* id, const char* name, int io) {
        addEngineControl (*this, c, command, id, name, io);
    };
    add (new LogicMethodValueControl<Self> (this, &Self::setStarted, &Self::isStarted), startStop, "StartStop", "Start / Stop", ioInOut);
    add (new TriggerMethodInputControl<Self> (this, &Self::toggleStarted), toggleStartStop, "ToggleStartStop", "toggle Start / Stop", ioIn);
    add (new TriggerMethodInputControl<Self> (this, &Self::resetClock), resetClockCommand, "ResetClock", "Reset Clock", ioIn);
    add (new NormalMethodOutputControl<Self> (this, &Self::getProgressValue), progress, "Progress", "Progress", ioOut);
    add (new RealMethodValueControl<Self> (this, &Self::setBpmFromControl, &Self::getBpm), bpmCommand, "BPM", "BPM", ioInOut);
    add (new TriggerMethodInputControl<Self> (this, &Self::incrementBpm), incBpm, "IncBPM", "Increment BPM by 0.1", ioIn);
    add (new TriggerMethodInputControl<Self> (this, &Self::decrementBpm), decBpm, "DecBPM", "Decrement BPM by 0.1", ioIn);
    add (new IntegerMethodOutputControl<Self> (this, &Self::getBeat), beatCommand, "Beat", "Clock Beat", ioOut);
    add (new TriggerMethodInputControl<Self> (this, &Self::tapTempo), tapTempoCommand, "TapTempo", "Tap Tempo", ioIn);
    add (new LogicMethodValueControl<Self> (this, &Self::setAudioInputBpmAnalysis, &Self::isAudioInputBpmAnalysis),
         audioInputBpm, "AudioInputBPM", "Analyze Audio Input BPM", ioInOut);
    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);
}

void BeatDeviceController::publishState (int command, const control::ControlValue& value)
{
    publishEngineState (family, index + 1, command, value);
}

void BeatDeviceController::attachBeatDevice (SessionBeatDevice& device)
{
    // The former clock is left first, so that its beats and tempo no longer reach this controller
    // once another device is attached.
    if (clock != nullptr)
        clock->removeListener (this);
    beatDevice = &device;
    clock = &device.getBeatClock();
    clock->addListener (this);
}

// Clamps where setBpmFromControl refuses, so a nudge up at maxBpm stays at maxBpm.
void BeatDeviceController::setBpm (double bpm)
{
    if (std::isfinite (bpm))
        applyBpm (juce::jlimit (minBpm, maxBpm, bpm));
}

void BeatDeviceController::setBpmFromControl (double bpm)
{
    // A remote app or controller that sends something else than a tempo (a fader's 0..1) is not
    // obeyed: clamping would turn it into a tempo nobody asked for.
    if (bpm >= minBpm && bpm <= maxBpm)
        applyBpm (bpm);
}

void BeatDeviceController::applyBpm (double bpm)
{
    if (clock == nullptr)
        return;
    // The performer's tempo changes the music from a beat, announced to the pads ahead of it.
    clock->setBpmFromNextBeat (bpm);
    // Publishes the tempo asked for, not the one in force, which may stay the old one until the
    // beat.
    publishState (bpmCommand, control::ControlValue::real (clock->getBpmAsked()));
}

double BeatDeviceController::getBpm()
{
    // A nudge after a nudge, before the beat the first applies at, goes on from the first.
    return clock != nullptr ? clock->getBpmAsked() : 0.0;
}

void BeatDeviceController::incrementBpm()
{
    setAudioInputBpmAnalysis (false);
    // Two presses at 120 before the next beat ask for 120.1 and then 120.2, though the clock still
    // plays at 120.
    setBpm (getBpm() + 0.1);
}

void BeatDeviceController::decrementBpm()
{
    setAudioInputBpmAnalysis (false);
    setBpm (getBpm() - 0.1);
}

void BeatDeviceController::tapTempo()
{
    // A tap that gives no tempo yet changes nothing, and leaves the audio input analysis on.
    if (! tapper.tap())
        return;
    setAudioInputBpmAnalysis (false);
    setBpm (tapper.getBpm());
}

void BeatDeviceController::setAudioInputBpmAnalysis (bool on)
{
    if (on == audioInputBpmAnalysis)
        return;
    audioInputBpmAnalysis = on;
    session.setAudioInputBpmAnalysis (on);
    publishState (audioInputBpm, control::ControlValue::logic (on));
}

bool BeatDeviceController::isStarted()
{
    return clock != nullptr && clock->isRunning() && ! session.isMasterClockStopped();
}

void BeatDeviceController::setStarted (bool on)
{
    session.setClockStopRequested (! on);
    // Publishes the state asked for at once; isStarted reads the clock and the session instead, so
    // it may differ until the request is carried out.
    publishState (startStop, control::ControlValue::logic (on));
}

void BeatDeviceController::toggleStarted()
{
    setStarted (! isStarted());
}

void BeatDeviceController::setClockRunning (bool on)
{
    if (clock == nullptr)
        return;
    // start() without a position goes on from where the clock stood. The checks make a repeated
    // request harmless to a clock already in that state.
    if (on && ! clock->isRunning())
        clock->start();
    else if (! on && clock->isRunning())
        clock->stop();
}

void BeatDeviceController::resetClock()
{
    // A clock positioned from outside is left alone: reset would move it off its source and clear
    // its mark of being driven externally.
    if (clock != nullptr && clock->isInternallyDriven())
        clock->reset();
}

void BeatDeviceController::resetClockAndPublish()
{
    if (clock == nullptr)
        return;
    clock->reset();
    publishState (progress, control::ControlValue::normal (getProgressValue()));
}

double BeatDeviceController::getProgressValue()
{
    return clock != nullptr ? clock->getProgress (progressIndex) : 0.0;
}

void BeatDeviceController::publishProgress()
{
    if (clock == nullptr)
        return;
    publishState (progress, control::ControlValue::normal (getProgressValue()));
    // Listeners get these two fixed periods, whatever period the setting chose for the published
    // progress.
    const auto a = clock->getProgress (3), b = clock->getProgress (7);
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->beatDeviceProgressChanged (this, a, b);
}

void BeatDeviceController::beatClockTempoChanged (clocks::BeatClock* changed)
{
    const auto tempo = changed->getBpm (false);
    // At 120 BPM this is 500 ms. With the music standing still, -1 marks that there is no period,
    // which the phase and running-state code test for.
    beatPeriodMs = tempo > 0.0 ? 60000.0 / tempo : -1.0;
    session.onTempoChanged (tempo);
}

void BeatDeviceController::beatClockPositionChanged (clocks::BeatClock*)
{
    if (clock == nullptr)
        return;
    // Updated only while running, so after a stop it still tells how far into the beat the clock
    // got.
    if (clock->isRunning() && beatPeriodMs > 0.0)
        beatPhaseMs = clock->getProgress (3) * beatPeriodMs;

    // The position changes far more often than the beat; only a new beat index goes on to the lamp
    // and the controls.
    const auto now = clock->getBeatIndex();
    if (now == beat)
        return;
    beat = now;
    beatLampOn = true;
    session.setBeatLamp (true);
    publishState (beatCommand, control::ControlValue::integer (beat));
    startTimer (100);
}

void BeatDeviceController::beatClockRunningStateChanged (clocks::BeatClock*)
{
    if (clock == nullptr || clock->isRunning() || beatPeriodMs <= 0.0)
        return;
    // The lamp keeps blinking in time after a stop: 350 ms into a 500 ms beat, it next lights
    // after 150 ms. With nothing left of the beat, it waits a whole period.
    const auto untilNextBeat = (int) (beatPeriodMs - beatPhaseMs);
    startTimer (untilNextBeat > 0 ? untilNextBeat : (int) beatPeriodMs);
    beatLampOn = true;
}

void BeatDeviceController::timerCallback()
{
    // beatLampOn holds what this call shows, and is then set for the next one. While stopped at
    // 120 BPM the lamp is lit for 100 ms and dark for 400.
    session.setBeatLamp (beatLampOn);
    if (beatLampOn)
    {
        startTimer (100);
        beatLampOn = false;
        return;
    }

    // A running clock lights the lamp from its own beats, so the timer ends once the lamp is dark.
    if (clock != nullptr && clock->isRunning())
        stopTimer();
    else
        startTimer (juce::jmax (1, (int) (beatPeriodMs - 100.0)));
    beatLampOn = true;
}

void BeatDeviceController::settingChanged (settings::SettingsManager* manager, int id)
{
    if (manager != settings || ! settings->hasSetting (id) || id != settings->getIdForKey (beat_device_controller::numBeatsKey))
        return;
    // 0 shows progress over index 5, 1 over index 7; another number keeps the period in use.
    const auto numBeats = settings->copyValue (id).getInt();
    if (numBeats == 0)
        progressIndex = 5;
    else if (numBeats == 1)
        progressIndex = 7;
}

} // namespace marlowfen_engine
