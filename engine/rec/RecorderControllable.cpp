/*
 * Connects a recorder to the control system and the session. Commands go out through the session,
 * while what is shown comes back from the recorder: its state callbacks are compared with cached
 * values and only differences are published. While a recording runs, a one-second timer refreshes
 * the elapsed time between those callbacks. Finished recordings are offered to the session's video
 * side first and otherwise registered in the session. Folder, format and quality settings are
 * pushed to the recorder at construction and again at each change.
 */
#include "engine/rec/RecorderControllable.h"

#include "control/ControlCenter.h"
#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "ombra/rec/Recorder.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

namespace recorder_controllable
{
constexpr int timerPeriodMs = 1000;
constexpr const char* folderKey = "recBasePath";
constexpr const char* formatKey = "recAudioFormat";
constexpr const char* qualityKey = "recQuality";
} // namespace recorder_controllable

RecorderControllable::RecorderControllable (Session& owner, ombra::Recorder& outputRecorder, settings::SettingsManager* settingsManager)
    : session (owner), recorder (outputRecorder), settings (settingsManager)
{
    ++liveInstances;
    registerControls();
    // The caches start from the recorder's present state, before this object listens to it, so the
    // first callback publishes only what has really changed since.
    recordValue = recorder.isRecording();
    recordStateValue = getRecordState();

    recorder.addListener (this);
    if (auto* video = session.getVideoRecorderListener())
        recorder.addListener (video);
    recorder.setSources (1);

    if (settings != nullptr)
    {
        settings->addListener (this);
        // The listener hears only of later changes, so the stored values are applied once here.
        for (const auto* key : { recorder_controllable::folderKey, recorder_controllable::formatKey, recorder_controllable::qualityKey })
            applySetting (settings->getIdForKey (key));
    }
}

RecorderControllable::~RecorderControllable()
{
    if (settings != nullptr)
        settings->removeListener (this);
    stopTimer();
    // The session is asked again rather than a pointer kept, so it must still be alive here.
    if (auto* video = session.getVideoRecorderListener())
        recorder.removeListener (video);
    recorder.removeListener (this);
    --liveInstances;
}

void RecorderControllable::registerControls()
{
    using namespace control;
    using Self = RecorderControllable;
    setFamily (FamilyIndex (family), DeviceIndex (instance), "Recorder");
    addEngineControl (*this, new LogicMethodValueControl<Self> (this, &Self::setRecording, &Self::isRecording), record, "Record",
                      "Record", ioInOut);
    addEngineControl (*this, new IntegerMethodOutputControl<Self> (this, &Self::getRecordState), recordState, "RecordState",
                      "Record State", ioOut);
    addControl (core::Owned<Control> (new StringMethodOutputControl<Self> (this, &Self::getElapsedText)),
                ControlIndex (elapsedTime), "RecordElapsedTimePrecisionUpToSeconds",
                "Record Elapsed Time Precision Up To Seconds", ioOut, true);
    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);
}

bool RecorderControllable::isRecording()
{
    return recorder.isRecording();
}

void RecorderControllable::setRecording (bool on)
{
    // Switching on while the recorder waits for a signal ends the wait instead of starting again,
    // so the same control can cancel an armed recording.
    if (! on || recorder.isWaitingForSignal())
        session.stopRecording();
    else
        session.startRecording();
}

int RecorderControllable::getRecordState()
{
    // Waiting is tested first, so it wins if the recorder reports both.
    return recorder.isWaitingForSignal() ? waitingForSignal : recorder.isRecording() ? recording : idle;
}

void RecorderControllable::stopIfRecording()
{
    if (recorder.isRecording())
        setRecording (false);
}

juce::String RecorderControllable::formatElapsed (int seconds)
{
    // Hours appear only when there are some, without a leading zero: 45 gives "00:45", 3725 gives
    // "1:02:05" and 36000 gives "10:00:00".
    const auto hours = seconds / 3600, minutes = (seconds / 60) % 60, secs = seconds % 60;
    const auto units = hours % 10, tens = (hours / 10) % 10;
    juce::String text;
    if (tens > 0)
        text << tens << units << ":";
    else if (units > 0)
        text << units << ":";
    return text + juce::String (minutes).paddedLeft ('0', 2) + ":" + juce::String (secs).paddedLeft ('0', 2);
}

void RecorderControllable::recorderStateChanged (ombra::Recorder*, ombra::RecorderState state)
{
    // A recording that just ended still shows its full length.
    const auto wasRunning = recordStateValue != idle;
    const auto r = recorder.isRecording();
    if (r != recordValue)
    {
        recordValue = r;
        publishEngineState (family, instance, record, control::ControlValue::logic (r));
    }

    const auto s = getRecordState();
    if (s != recordStateValue)
    {
        // Overwrites the value wasRunning was taken from, so that test has to stay above this
        // step.
        recordStateValue = s;
        publishEngineState (family, instance, recordState, control::ControlValue::integer (s));
    }

    // Waiting alone does not start the timer, but a timer already running goes on through a wait
    // and stops only when the recorder is neither recording nor waiting.
    if (state.recording && ! isTimerRunning())
        startTimer (recorder_controllable::timerPeriodMs);
    else if (! state.recording && ! state.waitingForSignal && isTimerRunning())
        stopTimer();

    refreshElapsedTime (wasRunning);
}

void RecorderControllable::timerCallback()
{
    refreshElapsedTime (false);
}

void RecorderControllable::refreshElapsedTime (bool wasRunning)
{
    // When idle the last value is kept, so the length of the finished recording stays on show.
    auto seconds = lastSeconds;
    if (wasRunning || recorder.isRecording() || recorder.isWaitingForSignal())
        seconds = recorder.getElapsedSeconds();

    // The empty text marks that nothing was published yet: the first call goes on even at 0
    // seconds and publishes "00:00".
    if (seconds == lastSeconds && elapsedText.isNotEmpty())
        return;

    lastSeconds = seconds;
    const auto text = formatElapsed (seconds);
    if (text != elapsedText)
    {
        elapsedText = text;
        publishEngineState (family, instance, elapsedTime, control::ControlValue::string (text));
    }
}

void RecorderControllable::recordingFinished (ombra::Recorder*, juce::String paths)
{
    const auto flags = recorder.getLostMilliseconds() > 0.0 ? Session::audioLost : 0;
    // The order matters: without paths the video side is not asked, and a recording it takes is
    // not registered a second time.
    if (paths.isEmpty() || session.videoTakesRecording (paths, recorder.getElapsedMilliseconds(), flags))
        return;
    session.registerRecording (paths, recorder.getElapsedMilliseconds(), flags);
}

void RecorderControllable::videoListenerChanged (ombra::RecorderListener* previous)
{
    // The session must already return the new listener when this is called, since only the old one
    // is passed in; either may be null.
    if (previous != nullptr)
        recorder.removeListener (previous);
    if (auto* video = session.getVideoRecorderListener())
        recorder.addListener (video);
}

void RecorderControllable::settingChanged (settings::SettingsManager*, int id)
{
    applySetting (id);
}

void RecorderControllable::applySetting (int id)
{
    // Every changed setting arrives here, and ids other than the three recorder keys fall through
    // without effect.
    if (settings == nullptr || ! settings->hasSetting (id))
        return;

    const auto value = settings->copyValue (id);
    if (id == settings->getIdForKey (recorder_controllable::folderKey))
    {
        const auto path = value.getString();
        // An empty or relative path is ignored and the recorder keeps its folder; juce::File
        // expects an absolute path.
        if (! juce::File::isAbsolutePath (path))
            return;
        const juce::File folder (path);
        folder.createDirectory();
        recorder.setRecordingFolder (folder.getFullPathName());
    }
    else if (id == settings->getIdForKey (recorder_controllable::formatKey))
        recorder.setFileFormat (value.getInt());
    else if (id == settings->getIdForKey (recorder_controllable::qualityKey))
        recorder.setQuality (value.getInt());
}

} // namespace marlowfen_engine
