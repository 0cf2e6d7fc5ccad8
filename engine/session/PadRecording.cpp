// Recording into a pad: a sample from the recording input (the session's sample recorder) or the
// presses of the drumming pads as a sequence (the pad's sequencer). A recording starts at once while
// the clock stands, else at the pad's next grid point, and lasts the chosen beats; its file becomes a
// new track of the library, attached to the pad. A recording that fails leaves the pad as it was.
#include "engine/session/Pad.h"

#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Session.h"
#include "engine/tempo/BeatClock.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SampleTrack.h"

#include <cmath>

namespace marlowfen_engine
{

namespace pad_recording
{
constexpr int sequenceMode = 0, drumSoundMode = 1, sampleMode = 2, noQuantize = 9;
constexpr int streamBufferSize = 32768;
constexpr double longQuantumMs = 200.0, drumQuantizeWithoutPack = 0.125;
constexpr int firstLengthIndex = 5, lastLengthIndex = 9, noCountdown = -1;
constexpr double clockSpanBeats = 32.0;

int recordMode()
{
    auto* session = Session::getInstance();
    return session != nullptr ? session->getRecordMode() : sampleMode;
}

RecordSampleAudioProcessor* sampleRecorder()
{
    auto* session = Session::getInstance();
    return session != nullptr ? &session->getAudioProcessor()->getSampleRecorder() : nullptr;
}

/** The flag a take of the current mode shows: "Record" for the input, "RecordDrumPads" for the
    drumming pads. */
int recordFlagCommand()
{
    return recordMode() == sampleMode ? Pad::recordCommand : Pad::recordDrumsCommand;
}

double packDrumQuantize()
{
    auto* session = Session::getInstance();
    return session != nullptr ? session->getSamplePackDrumQuantize() : drumQuantizeWithoutPack;
}
} // namespace pad_recording

using namespace pad_recording;

void Pad::setRecordSample (bool on)
{
    if (auto* session = Session::getInstance())
        session->setRecordMode (sampleMode);
    setRecord (on);
}

void Pad::setRecordDrumPads (bool on)
{
    if (auto* session = Session::getInstance())
        session->setRecordMode (session->getDrumPadRecordingMode() == drumSoundMode ? drumSoundMode : sequenceMode);
    setRecord (on);
}

void Pad::setRecord (bool on)
{
    // A second start before the grid point cancels the armed one: nothing starts.
    if (on && recordAction.load() == 1 && actionScheduled.load())
    {
        cancelArmedRecording();
        return;
    }

    if (isPlaying())
        setPlaying (false);

    if (! on)
    {
        setRecordState (false);
        return;
    }

    const int beats = getRecordLengthBeats();
    const bool pattern = recordMode() == sequenceMode;
    if (pattern && sequencer == nullptr)
        return;

    prepareRecordingTrack (beats, pattern);
    recordFile = makeRecordingFile (pattern ? ".mid" : ".wav");

    if (! pattern && ! prepareSampleTake (beats))
    {
        recordFile.deleteFile();
        endRecording();
        if (auto* session = Session::getInstance())
            session->showWarning (TRANS ("Recording"), TRANS ("The recording could not be started."));
        return;
    }

    recordAction.store (1);
    startRecordQuantized();
}

void Pad::setRecordLength (int index)
{
    // An overdub lasts as long as the clip it records over, when the table has that length.
    if (getSetting (overdubCommand) >= 0.5 && beats > 0 && beats <= 16 && juce::isPowerOfTwo (beats))
        index = firstLengthIndex + juce::roundToInt (std::log2 ((double) beats));
    applySetting (recordLengthCommand, juce::jlimit (firstLengthIndex, lastLengthIndex, index));
}

void Pad::setOverdub (bool on)
{
    applySetting (overdubCommand, on ? 1.0 : 0.0);
    if (on && beats > 0)
        setRecordLength ((int) getSetting (recordLengthCommand));
}

double Pad::getReplayQuantize() const
{
    return sequencer == nullptr || replayQuantizeFollowsPack ? -1.0 : sequencer->getPlaybackQuantize();
}

void Pad::applyReplayQuantize (double beats)
{
    replayQuantizeFollowsPack = beats < 0.0;
    if (sequencer != nullptr)
        sequencer->setPlaybackQuantize (replayQuantizeFollowsPack ? packDrumQuantize() : beats);
}

void Pad::packDrumQuantizeChanged()
{
    if (replayQuantizeFollowsPack)
        applyReplayQuantize (-1.0);
}

void Pad::prepareRecordingTrack (int beats, bool pattern)
{
    auto* collection = samples::Collection::getInstance();
    auto* database = collection != nullptr ? collection->getDatabase() : nullptr;
    auto* clock = Session::getInstance() != nullptr ? Session::getInstance()->getBeatClock() : nullptr;
    const double tempo = clock != nullptr ? clock->getBpm() : 120.0;
    const juce::String base = pattern ? "Pattern" : "Record";

    recordTrackValues.clear();
    recordTrackValues.set ("name", database != nullptr ? database->makeUniqueName (samples::SampleTrack::tableName, base) : base);
    recordTrackValues.set ("duration", tempo > 0.0 ? 60.0 / tempo * beats : 0.0);
    recordTrackValues.set ("bpm", tempo);
    recordTrackValues.set ("typeId", 1);
    recordTrackValues.set ("isUser", 1);
    recordTrackValues.set ("beats", beats);
    recordTrackValues.set ("sampleSourceId", 6);
    if (collection != nullptr && database != nullptr)
    {
        recordTrackValues.set ("styleId", collection->getSampleStyleId ({}));
        recordTrackValues.set ("keyId", collection->getSampleKeyId ({}));
    }
}

juce::File Pad::makeRecordingFile (const juce::String& extension) const
{
    const auto folder = samples::getSamplesFolder().getChildFile ("_recordings");
    folder.createDirectory();
    const auto name = recordTrackValues["name"].toString() + juce::Time::getCurrentTime().toString (true, true, true, true);
    return folder.getNonexistentChildFile (juce::File::createLegalFileName (name), extension, false);
}

bool Pad::prepareSampleTake (int beats)
{
    auto* recorder = sampleRecorder();
    auto* processor = playProcessor.load();
    if (recorder == nullptr || processor == nullptr)
        return false;

    auto stream = std::make_unique<juce::FileOutputStream> (recordFile, streamBufferSize);
    if (! stream->openedOk())
        return false;

    if (! recorder->prepareRecording (processor, stream.release(), beats, getSetting (overdubCommand) >= 0.5))
        return false;

    // A take that reaches its length goes on as the pad will play it: round and round in loop mode.
    givePlayModeTo (*processor, takePlayMode());

    Session::getInstance()->setSamplingPad (this);
    return true;
}

int Pad::takePlayMode() const
{
    const int mode = playModeId.load();
    return mode != -1 ? mode : newRowPlayMode (recordTrackValues["duration"]);
}

void Pad::startRecordQuantized()
{
    auto* session = Session::getInstance();
    auto* processor = playProcessor.load();
    const int index = getQuantizeIndex();
    dropPendingRequest();
    applyExclusivity (index);

    if (session == nullptr || processor == nullptr || session->isClockStopped() || ! needsQuantize (index))
    {
        recordQuantizeIndex = noQuantize;
        setRecordState (true);
        if (session != nullptr)
            session->startClockForPad();
        return;
    }

    // The pad's grid point is taken by a play request: the recording is dropped.
    if (actionScheduled.exchange (true))
    {
        cancelArmedRecording();
        return;
    }

    // The sequence is ready before the grid point; it only waits for it to stamp its hits.
    if (recordMode() == sequenceMode)
        sequencer->startRecording (recordFile.getFullPathName(), getRecordLengthBeats(), true);

    auto* clock = session->getBeatClock();
    const double quantumMs = clock != nullptr ? clock->getQuantizeDurationMs (index) : 0.0;
    publishState (recordWaitCommand, control::ControlValue::logic (true));
    // A long quantum starts the take a lead early, to catch a hit played just before the point.
    recordStartsAhead.store (quantumMs > longQuantumMs);
    processor->scheduleQuantizedAction (index, recordStartsAhead.load() ? longQuantumMs : 0.0);
    recordQuantizeIndex = index;
    // The count-down follows the clock on the progress timer, which runs until the take ends.
    updateRecordCountdown();
    startTimer (progressTimer, progressPeriodMs);
}

void Pad::updateRecordCountdown()
{
    auto* session = Session::getInstance();
    auto* clock = session != nullptr ? session->getBeatClock() : nullptr;
    const double quantum = clocks::BeatClock::getQuantizeLength (recordQuantizeIndex);
    if (clock == nullptr || ! isRecordWaiting() || recordQuantizeIndex == noQuantize || quantum < 1.0)
    {
        setRecordCountdown (noCountdown);
        return;
    }
    setRecordCountdown ((int) std::fmod (clockSpanBeats - clock->getBeatInSpan(), quantum) + 1);
}

void Pad::setRecordCountdown (int beatsLeft)
{
    if ((int) getSetting (recordCountDownCommand) == beatsLeft)
        return;
    settings[(size_t) recordCountDownCommand] = beatsLeft;
    publishSetting (recordCountDownCommand, beatsLeft);
}

double Pad::getTakeProgress() const
{
    if (sequencer != nullptr && sequencer->isRecording())
        return sequencer->getRecordProgress();
    auto* recorder = sampleRecorder();
    const auto isSet = [this] (int command) { return settings[(size_t) command].value_or (0.0) >= 0.5; };
    const bool flagged = isSet (recordCommand) || isSet (recordDrumsCommand);
    if (recordMode() != sequenceMode && flagged && recorder != nullptr && recorder->isRecording())
        return recorder->getTakeProgress();
    return -1.0;
}

void Pad::publishRecordProgress (double take)
{
    take = juce::jmax (0.0, take);
    if (! juce::approximatelyEqual (take, recordProgress))
    {
        recordProgress = take;
        settings[(size_t) recordProgressCommand] = take;
        publishState (recordProgressCommand, control::ControlValue::normal (take));
    }
}

void Pad::cancelArmedRecording()
{
    recordAction.store (-1);
    actionScheduled.store (false);
    if (auto* processor = playProcessor.load())
        processor->cancelQuantizedAction();
    setQuantizePending (false);

    if (recordMode() == sequenceMode)
    {
        if (sequencer != nullptr)
            sequencer->cancelRecording();
    }
    else if (auto* recorder = sampleRecorder())
    {
        recorder->reset();
        if (auto* session = Session::getInstance())
            session->forgetSamplingPad (this);
    }

    recordFile.deleteFile();
    endRecording();
}

void Pad::startRecordingOnTheBeat() noexcept
{
    if (recordMode() == sequenceMode)
    {
        if (sequencer != nullptr)
            sequencer->startQuantizedRecording();
    }
    else if (auto* recorder = sampleRecorder())
    {
        recorder->requestStart (recordQuantizeIndex, recordStartsAhead.load());
    }

    recordStartedAtGridPoint.store (true);
    signalMessageThread();
}

void Pad::setRecordState (bool on)
{
    const bool pattern = recordMode() == sequenceMode;

    if (pattern && sequencer != nullptr)
    {
        if (! on)
            sequencer->endRecording();
        else if (! sequencer->isRecording())
            sequencer->startRecording (recordFile.getFullPathName(), getRecordLengthBeats(), false);
    }
    else if (auto* recorder = sampleRecorder())
    {
        if (on)
            recorder->startRecording (playProcessor.load());
        else if (recorder->isRecording())
            recorder->stopRecording();
    }

    publishRecordFlag (recordFlagCommand(), on);

    // The take's progress is published on the progress timer while it runs.
    if (on)
        startTimer (progressTimer, progressPeriodMs);
    else if (! isPlaying())
        stopTimer (progressTimer);
    setRecordCountdown (noCountdown);
}

void Pad::publishRecordFlag (int command, bool on)
{
    settings[(size_t) command] = on ? 1.0 : 0.0;
    publishSetting (command, on ? 1.0 : 0.0);
}

void Pad::endRecording()
{
    recordAction.store (-1);
    setRecordCountdown (noCountdown);
    publishRecordProgress (-1.0);
    publishState (recordWaitCommand, control::ControlValue::logic (false));
    publishRecordFlag (recordCommand, false);
    publishRecordFlag (recordDrumsCommand, false);
}

void Pad::recordPadEvent (int padIndex, bool down)
{
    if (sequencer != nullptr)
        sequencer->recordEvent (padIndex, down);
}

void Pad::forwardPressToRecording (bool down)
{
    auto* session = Session::getInstance();
    auto* focused = session != nullptr ? session->getFocusedPad (gridPad) : nullptr;
    auto* recordingPad = focused != nullptr ? focused->getSourcePad() : nullptr;
    auto* grid = session != nullptr ? session->getDrummingGrid() : nullptr;

    if (kind == drummingPad && grid != nullptr && recordingPad != nullptr && session->getRecordMode() == sequenceMode)
        recordingPad->recordPadEvent (grid->indexOfPad (this), down);
}

void Pad::recordingStartedOnTheBeat()
{
    setQuantizePending (false);
    setRecordCountdown (noCountdown);
    publishState (recordWaitCommand, control::ControlValue::logic (false));
    publishRecordFlag (recordFlagCommand(), true);
}

void Pad::sequenceRecorded (const juce::String& midiFilePath)
{
    takeRecordedTrack (midiFilePath, samples::SampleTrack::sequence);
    refreshFromRows();
    endRecording();
}

void Pad::sequenceRecordingFailed()
{
    if (auto* session = Session::getInstance())
        session->showWarning (TRANS ("Recording"), TRANS ("The recorded pattern could not be saved."));
    endRecording();
}

void Pad::sampleTakeWritten (const juce::String& status)
{
    // The recorder gave the pad its old clip back when the file could not be written. A take that
    // plays on is read back from the file in its place, without a break in the sound.
    takeReadBack = status.isEmpty();
    const bool taken = takeReadBack && takeRecordedTrack (recordFile.getFullPathName(), samples::SampleTrack::audio);
    takeReadBack = false;
    if (! taken)
    {
        recordFile.deleteFile();
        if (auto* session = Session::getInstance())
            session->showWarning (TRANS ("Recording"), TRANS ("The recording could not be saved.") + " " + status);
    }

    endRecording();
}

bool Pad::takeRecordedTrack (const juce::String& path, int mediaType)
{
    auto* collection = samples::Collection::getInstance();
    auto* database = collection != nullptr ? collection->getDatabase() : nullptr;
    if (database == nullptr || ! saveToDatabase)
        return false;

    recordTrackValues.set ("filePath", path);
    recordTrackValues.set ("mediaTypeId", mediaType);
    const auto id = database->insertOrFail (samples::SampleTrack::tableName, recordTrackValues);
    if (id < 0 || ! attachRow (database->getItem (samples::SampleTrack::tableName, id), false, false))
        return false;

    // A recorded sequence replays on the drum quantise it was recorded with.
    if (mediaType == samples::SampleTrack::sequence && padRow != nullptr)
        padRow->setReplaySequenceQuantize (packDrumQuantize(), true);
    return true;
}

} // namespace marlowfen_engine
