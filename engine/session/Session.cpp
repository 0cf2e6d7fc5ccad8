/*
 * Builds the engine objects of a session (audio processor, device, mixer channels, pads, effects,
 * autopilot, recorder front) and then stands between them and the control system. Construction
 * starts with the audio processor, because channels, pads and grids are handed pointers into it,
 * and destruction takes those pointers back before their targets go. Requests that name a pad, a
 * column or the clock are passed to the object that holds it, and changed values go out through
 * publishState. Meters are polled by a timer, while missing files and peer counts arrive as posted
 * messages and are dealt with in handleMessage. Audio flows from startAudio until stopAudio or
 * destruction.
 */
#include "engine/session/Session.h"

#include "base/vice/PostsFromAnyThread.h"
#include "control/ControlCenter.h"
#include "engine/EngineControls.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/AutopilotModelLineBounce.h"
#include "engine/session/AutopilotModelRandom.h"
#include "engine/session/RecordingRegistrar.h"
#include "engine/tempo/clocks/BeatClock.h"
#include "ombra/rec/Recorder.h"
#include "ombra/rec/RecorderCallback.h"
#include "samples/Collection.h"
#include "samples/DBInfo.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SessionRecording.h"
#include "samples/SampleSession.h"
#include "services/google_analytics/TrackerBase.h"

#include <cmath>
#include <limits>

namespace marlowfen_engine
{

std::atomic<Session*> Session::instance { nullptr };
// The constructor sets these and the destructor leaves them, so they still tell the sizes of the
// last session once it is gone.
std::atomic<int> Session::maxColumnCount { 0 }, Session::maxRowCount { 0 }, Session::drummingGridSize { 0 };
std::atomic<bool> Session::firstPackLoad { true };

// gridSize is worked out from the member options, as the parameter has been moved from by then;
// options must therefore stay declared before gridSize in the class.
Session::Session (control::Controllable* next, Options sessionOptions)
    : options (std::move (sessionOptions)), gridSize (gridSizeFor (options.features))
{
    // Loader threads report missing files and Link's thread its peers, maybe at the same moment.
    vice::readyForPostsFromAnyThread (*this);
    setFamily (control::FamilyIndex (family), control::DeviceIndex (1), "Session");
    registerSessionCommands();

    // Set before the engine objects exist, so that those being built can reach the session.
    instance.store (this);
    maxColumnCount.store (gridSize);
    maxRowCount.store (gridSize);
    // Zero stands for a session without a drumming grid.
    drummingGridSize.store (options.features.isEnabled ("Drumming") ? gridSize : 0);

    // The order counts: the engine objects fill deviceMapper before it joins the control chain,
    // and openLibrary comes last because it settles databaseLocked and startupPackId, which the
    // lines below read.
    createEngineObjects();
    registerWithControlCentre (next);
    listenToSettings();
    openLibrary();

    // With the database locked by someone else the session stays built but idle: no level timer
    // and no start-up pack.
    if (databaseLocked)
        return;

    startTimer (levelTimer, levelPeriodMs);

    // The pack is left to the asynchronous callback, which the message loop runs later, so loading
    // does not happen inside the constructor.
    if (startupPackId != noPack)
        triggerAsyncUpdate();
}

// Goes from users to owners: whatever holds a pointer or a callback into another object is dropped
// or detached before that object. Keep the order when adding a member.
Session::~Session()
{
    stopListeningToSettings();
    // A running take is finished while the audio still flows, so that its file is complete.
    if (recorderControllable != nullptr)
        recorderControllable->stopIfRecording();
    // The animations hold a reference to this session, so they go while the pads and the mapper
    // still stand.
    animations.reset();
    stopTimer (animationTimer);
    stopTimer (levelTimer);
    closePack();
    dbInfo.reset();

    // Returns once the device callback has let go of the processor; the recorder it taps may
    // go before the session does.
    audioIO->setProcessor (nullptr);
    audioProcessor->setRecorder (nullptr);
    if (focusedFx != nullptr)
        focusedFx->clear();
    focusedFx.reset();
    fxSlots.clear();
    // The callback captures this and calls samplingPad, so it is removed before the pads are
    // destroyed.
    audioProcessor->getSampleRecorder().onTakeWritten = nullptr;
    // The processor holds plain pointers to the autopilot and the drumming grid. Both are
    // withdrawn while their objects still exist.
    audioProcessor->setAutopilot (nullptr);
    audioProcessor->setDrummingRouting (nullptr);
    autopilot = nullptr;
    autopilotEngine.reset();
    // Lines and focused pads go ahead of the pads, since each line holds pointers to pads it does
    // not own.
    padLines.clear();
    previewPad.reset();
    focusedPads = {};
    // The drumming grid takes its processors out of the drumming groups, which the processor owns.
    drummingGrid.reset();
    // Pads and channels point at processors inside audioProcessor, and the beat device controller
    // at its beat device, so all three are gone before it is.
    pads.clear();
    mixerChannels.clear();
    beatDeviceController.reset();
    audioProcessor.reset();
    audioIO.reset();
    recorderControllable.reset();

    // compare_exchange_strong needs a variable it can write to, hence the copy of this. The
    // pointer is cleared only while it still names this session; if a newer one has taken its
    // place, that one stays registered.
    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

int Session::gridSizeFor (const program::Features& features) noexcept
{
    // Both dimensions use this value, so the main grid has 64 pads with the feature and 100
    // without. Every index computed as column * gridSize + row depends on it.
    return features.isEnabled ("Calderwave") ? 8 : 10;
}

PadProcessor* Session::makePadAudioProcessor (const juce::String& name, bool mainColumn)
{
    // The default maker of pad processors, used for the main and the drumming grid when the
    // options bring none. The object comes from new, so the caller has to take ownership.
    return new PadAudioProcessor (name, mainColumn);
}

void Session::createEngineObjects()
{
    audioProcessor = std::make_unique<SessionAudioProcessor> (gridSize, options.makePadProcessor ? options.makePadProcessor
                                                                                                : makePadAudioProcessor);
    audioProcessor->setNumColumnWorkers (options.columnWorkers);
    audioIO = std::make_unique<VirtualAudioIO> (2, 2);
    // The exchange empties samplingPad before the pad is told. A take is thus reported once, and a
    // pad that asks for another take from inside the call is not forgotten afterwards.
    audioProcessor->getSampleRecorder().onTakeWritten = [this] (const juce::String& status) {
        if (auto* pad = std::exchange (samplingPad, nullptr))
            pad->sampleTakeWritten (status);
    };

    beatDeviceController = std::make_unique<BeatDeviceController> (0, *this, options.settings);
    beatDeviceController->attachBeatDevice (*audioProcessor->getBeatDevice (0));
    // The controller is destroyed before the processor that keeps this callback, hence the null
    // test.
    audioProcessor->setMasterTempoTarget ([this] (double bpm) {
        if (beatDeviceController != nullptr)
            beatDeviceController->setBpm (bpm);
    });
    deviceMapper.addControllable (beatDeviceController.get(), BeatDeviceController::family, 1);

    // Columns count from 0 here but from 1 in the mapper: column 0 is instance 1, and with a grid
    // of 8 the last column is instance 8.
    for (int column = 0; column < gridSize; ++column)
    {
        auto channel = std::make_unique<MixerChannel> (column, this);

        if (auto* group = audioProcessor->getGroup (column))
            channel->attachGroupProcessor (*group);

        deviceMapper.addControllable (channel.get(), MixerChannel::family, (std::uint8_t) (column + 1));
        mixerChannels.push_back (std::move (channel));
    }

    // Pads need the processor's groups, and the drumming grid also takes the mixer channels made
    // above. The lines below collect pads through getPad, so they come after both.
    createPads();
    createDrummingGrid();

    for (int row = 0; row < gridSize; ++row)
    {
        padLines.push_back (std::make_unique<PadLine> (&deviceMapper, row));

        for (int column = 0; column < gridSize; ++column)
            padLines.back()->addPad (getPad (column, row));
    }

    focusedPads[0] = std::make_unique<FocusedPad> (&deviceMapper, Pad::gridPad);

    // Without the feature the second entry stays null.
    if (options.features.isEnabled ("Drumming"))
        focusedPads[1] = std::make_unique<FocusedPad> (&deviceMapper, Pad::drummingPad);

    createFxSlots();
    createPreviewPad();
    createAutopilot();
    animations = std::make_unique<SessionAnimations> (*this);
    createRecorderFront();
}

void Session::createFxSlots()
{
    // The master and each column; no mini FX host runs behind them in this product.
    const auto count = juce::jmin (FocusedFx::maxSlot + 1, audioProcessor->getNumGroups() + 1);
    // With 8 groups this makes 9 slots, or fewer if FocusedFx::maxSlot is below 8. A slot's place
    // in the vector equals the index given to its Fx, which getFxSlot relies on.
    for (int i = 0; i < count; ++i)
    {
        fxSlots.push_back (std::make_unique<Fx> (deviceMapper, i));
        fxSlots.back()->registerControls();
    }
    focusedFx = std::make_unique<FocusedFx> (deviceMapper);
}

// Null for a negative index or one past the last slot, so callers may ask for any number.
Fx* Session::getFxSlot (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) fxSlots.size()) ? fxSlots[(size_t) index].get() : nullptr;
}

void Session::createDrummingGrid()
{
    // drummingGrid stays null then, which getPad and getPadColumn check for.
    if (! options.features.isEnabled ("Drumming"))
        return;

    // The groups must exist before the loop asks for them. Each drumming column is paired with the
    // mixer channel of the main column with the same number, so the two share one channel.
    audioProcessor->createDrummingGroups();
    std::vector<GroupAudioProcessor*> groups;
    std::vector<MixerChannel*> channels;
    for (int column = 0; column < gridSize; ++column)
    {
        groups.push_back (audioProcessor->getDrummingGroup (column));
        channels.push_back (getMixerChannel (column));
    }
    drummingGrid = std::make_unique<DrummingGrid> (&deviceMapper, gridSize, groups,
                                                   options.makePadProcessor ? options.makePadProcessor : makePadAudioProcessor,
                                                   channels);
    audioProcessor->setDrummingRouting (drummingGrid.get());
}

void Session::createPreviewPad()
{
    previewPad = std::make_unique<PreviewPad> (&deviceMapper, *this);
    previewPad->setAudioProcessor (&audioProcessor->getPreviewProcessor());
}

// autopilotEngine owns the built-in autopilot, while autopilot is a plain pointer to the switch in
// use, which setAutopilot may turn to another object. The processor is given the built-in engine
// here.
void Session::createAutopilot()
{
    autopilotEngine = std::make_unique<marlowfen_engine::Autopilot> (*this, options.settings);
    autopilotEngine->addModel (std::make_unique<AutopilotModelLine>());
    autopilotEngine->addModel (std::make_unique<AutopilotModelLineBounce>());
    autopilotEngine->addModel (std::make_unique<AutopilotModelRandom>());
    autopilotEngine->setClock (&audioProcessor->getMasterClock());
    audioProcessor->setAutopilot (autopilotEngine.get());
    autopilot = autopilotEngine.get();
}

// Null brings back the built-in engine. The switch is not owned, so whoever sets one must reset it
// before destroying it.
void Session::setAutopilot (AutopilotSwitch* newAutopilot) noexcept
{
    autopilot = newAutopilot != nullptr ? newAutopilot : autopilotEngine.get();
}

// The recorder is a shared instance that outlives the session, so the session only lends it to the
// processor and takes it back in the destructor.
void Session::createRecorderFront()
{
    auto& recorder = ombra::Recorder::getInstance();
    audioProcessor->setRecorder (&recorder);
    recorderControllable = std::make_unique<RecorderControllable> (*this, recorder, options.settings);
    deviceMapper.addControllable (recorderControllable.get(), RecorderControllable::family, RecorderControllable::instance);
}

void Session::createPads()
{
    // Column outside, row inside: this gives the order that getPad computes, column * gridSize +
    // row. With a grid of 8, pad (2, 3) is entry 19. Swapping the loops would make getPad return
    // the wrong pads.
    for (int column = 0; column < gridSize; ++column)
    {
        for (int row = 0; row < gridSize; ++row)
        {
            auto pad = std::make_unique<Pad> (&deviceMapper, column, Pad::gridPad, row);
            pad->setAudioProcessor (audioProcessor->getGroup (column)->getPad (row));
            pad->registerControls();
            pads.push_back (std::move (pad));
        }
    }
}

// Main and drumming pads share one range of columns: 0 to gridSize - 1 is the main grid, gridSize
// to 2 * gridSize - 1 the drumming grid. With a grid of 8, column 10 and row 3 ask the drumming
// grid for pad 3 + 2 * 8 = 19. A row outside the grid, a column too high or a missing drumming
// grid gives null.
Pad* Session::getPad (int column, int row) const
{
    if (! juce::isPositiveAndBelow (row, gridSize))
        return nullptr;

    if (juce::isPositiveAndBelow (column, gridSize))
        return pads[(size_t) (column * gridSize + row)].get();

    if (drummingGrid == nullptr || column >= 2 * gridSize)
        return nullptr;

    // A negative column stands for the drumming grid's first one.
    return drummingGrid->getPad (column < 0 ? row : row + (column - gridSize) * gridSize);
}

// -1 for no pad. A drumming pad's column comes from its grid as long as that exists; other pads
// know their own.
int Session::getPadColumn (const Pad* pad) const
{
    if (pad == nullptr)
        return -1;

    if (pad->getKind() == Pad::drummingPad && drummingGrid != nullptr)
        return drummingGrid->getPadColumn (pad);

    return pad->getColumn();
}

// Moves a drumming column into the range getPad expects: with a grid of 8, type 1, column 2 and
// row 5 become getPad (10, 5).
Pad* Session::getGridPad (int gridType, int column, int row) const
{
    return getPad (gridType == 1 ? column + gridSize : column, row);
}

// -1 has two meanings: nothing plays in the column, or the column is not limited to one pad, in
// which case the pads are not even looked at.
int Session::getPlayingRow (int column) const
{
    // While the autopilot plays, each column plays one pad at a time whatever the mode says.
    if (exclusiveMode != 1 && ! isAutopilotRunning())
        return -1;

    // The first match wins, so the lowest playing row is returned if several pads play at once.
    for (int row = 0; row < gridSize; ++row)
        if (auto* pad = getPad (column, row); pad != nullptr && pad->isPlaying())
            return row;

    return -1;
}

void Session::registerWithControlCentre (control::Controllable* next)
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->addControllable (*this);

    // Forms the chain session, device mapper, next. It is built even when there is no control
    // centre to register with.
    setNextControllable (&deviceMapper);
    deviceMapper.setNextControllable (next);
}

void Session::openLibrary()
{
    auto* library = samples::Collection::getInstance();

    // A database opened earlier is used as it is. Otherwise it must open as ready or read-only;
    // any other result leaves dbInfo empty and startupPackId unchanged, and a lock is remembered
    // for the constructor.
    if (library->getDatabase() == nullptr)
    {
        const auto result = library->open();
        databaseLocked = result == samples::Collection::OpenResult::locked;

        if (result != samples::Collection::OpenResult::ready && result != samples::Collection::OpenResult::readOnly)
            return;
    }

    if (auto item = library->getDatabase()->getItem (samples::DBInfo::tableName, 1))
        dbInfo = std::make_unique<samples::DBInfo> (item);

    // Shift held at launch skips the last pack. The key is read in real time, as the last known
    // event state may be out of date this early.
    const bool shiftHeld = options.isShiftHeld ? options.isShiftHeld()
                                               : juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();

    if (dbInfo != nullptr && ! shiftHeld)
        startupPackId = dbInfo->getLastLoadedPackId();
}

void Session::startAudio()
{
    audioIO->setProcessor (audioProcessor.get());
}

void Session::stopAudio()
{
    audioIO->setProcessor (nullptr);
}

BeatClock* Session::getBeatClock() const noexcept
{
    return beatDeviceController->getBeatClock();
}

MixerChannel* Session::getMixerChannel (int index) const
{
    return juce::isPositiveAndBelow (index, (int) mixerChannels.size()) ? mixerChannels[(size_t) index].get() : nullptr;
}

// False leaves the previous size in place and tells no listener. With a grid of 8, 8 by 6 is
// accepted, while 9 by 4 and 0 by 4 are refused.
bool Session::setLoadedGridSize (int columns, int rows)
{
    // isPositiveAndNotGreaterThan lets 0 through, hence the separate tests for it.
    if (! juce::isPositiveAndNotGreaterThan (columns, gridSize) || ! juce::isPositiveAndNotGreaterThan (rows, gridSize)
        || columns == 0 || rows == 0)
        return false;

    columnCount = columns;
    rowCount = rows;
    // Told after both fields are set, so a listener that asks the session for its size gets the
    // new one.
    notifyGridSizeChanged (columns, rows);
    return true;
}

// Unlike setLoadedGridSize this does not tell the listeners.
void Session::clearLoadedGridSize()
{
    columnCount = 0;
    rowCount = 0;
}

// Channel 0 is the master, or the audio input while reactToAudioInput is set. Channel n is mixer
// channel n - 1, and one that does not exist reads as silence.
double Session::getAudioLevel (int channel) const
{
    if (channel == 0)
        return reactToAudioInput ? audioProcessor->getInputMeter (-1) : audioProcessor->getOutputMeter (-1);

    auto* mixer = getMixerChannel (channel - 1);
    return mixer != nullptr ? mixer->getOutputLevel() : 0.0;
}

// The loop walks the copy but asks the live set before each call, so a listener removed by an
// earlier one in the same round is not touched. One added meanwhile first hears the next change.
void Session::notifyPadChanged (Pad* pad, int column1, int row1)
{
    // A copy: a listener may leave while it is told.
    for (auto* listener : std::set<SessionListener*> (sessionListeners))
        if (sessionListeners.count (listener) != 0)
            listener->padChanged (pad, column1, row1);
}

void Session::notifyGridSizeChanged (int columns, int rows)
{
    for (auto* listener : std::set<SessionListener*> (sessionListeners))
        if (sessionListeners.count (listener) != 0)
            listener->gridSizeChanged (columns, rows);
}

void Session::publishState (std::uint16_t commandId, const control::ControlValue& value)
{
    publishEngineState (family, 1, commandId, value);
}

void Session::publishString (std::uint16_t commandId, const juce::String& text)
{
    auto& last = stringStates[commandId];

    // A repeated text is not sent again, except an empty one: a command's first lookup creates an
    // empty entry, and without this test an empty first text would look already sent.
    if (last.isNotEmpty() && last == text)
        return;

    last = text;
    publishState (commandId, control::ControlValue::string (text));
}

void Session::setExclusiveMode (int mode)
{
    // Values outside the range are pulled to its ends: 5 becomes 3 and -1 becomes 0. The state
    // published is the limited one, so controls show what is in force.
    exclusiveMode = juce::jlimit (0, 3, mode);
    publishState (exclusiveModeCommand, control::ControlValue::integer (exclusiveMode));

    // Video follows one pad per column; the mode is applied all the same.
    if (exclusiveMode == 3 && options.features.isEnabled ("Calderwave"))
        showWarning (TRANS ("Warning"), TRANS ("Video is not compatible with non-exclusive column mode."));
}

// While starts are deferred the wish is only noted, and any number of pads asking leads to a
// single start when setClockStartDeferred (false) is called.
void Session::startClockForPad()
{
    if (beatDeviceController->isStarted())
        return;

    if (clockStartDeferred)
        clockStartPending = true;
    else
        beatDeviceController->setStarted (true);
}

void Session::setClockStartDeferred (bool deferred)
{
    if (beatDeviceController->isStarted())
        return;

    clockStartDeferred = deferred;

    if (! deferred && clockStartPending)
    {
        // Cleared before the clock starts, so that one wish cannot start it twice.
        clockStartPending = false;
        beatDeviceController->setStarted (true);
    }
}

void Session::setClockStopped (bool stopped)
{
    // The parameter is a switch kept as a float: 1 bypasses the clock, and the readers below
    // compare with 0.5.
    audioProcessor->setSessionParameter (SessionAudioProcessor::bypassClock, stopped ? 1.0f : 0.0f, true);

    // An audition waiting for the grid point would wait for ever once the clock stops.
    if (stopped && previewPad != nullptr)
        previewPad->firePendingActionNow();
}

// Stopped for either reason: the clock is bypassed, or there is no running clock.
// isMasterClockStopped looks at the bypass alone.
bool Session::isClockStopped() const
{
    auto* clock = getBeatClock();
    return ! (audioProcessor->getSessionParameter (SessionAudioProcessor::bypassClock) < 0.5f
              && clock != nullptr && clock->isRunning());
}

// A file already on the list is not reported twice. Once showMissingFiles has emptied the list,
// the same file can be reported again.
void Session::addMissingFile (const juce::String& file)
{
    if (missingFiles.contains (file))
        return;

    missingFiles.add (file);
    postMessage (new SessionMessage (missingFilesMessage, 0));
}

void Session::showMissingFiles()
{
    // An earlier message already showed the list.
    if (missingFiles.isEmpty())
        return;

    // Cut by characters after joining, so the last name shown may be incomplete.
    const auto list = missingFiles.joinIntoString ("\n").substring (0, maxMissingFilesText);
    // Emptied before the callback runs, so files reported while the message is on show begin a new
    // list and are not lost.
    missingFiles.clear();

    if (options.showMissingFiles)
        options.showMissingFiles (TRANS ("Missing files:"), list);
}

// Safe to use off the message thread for this reason: linkPeerCount is not written here but in
// handleMessage, when the message arrives.
void Session::postLinkPeerCount (int peers)
{
    postMessage (new SessionMessage (linkPeersMessage, peers));
}

bool Session::setColumnSolo (int column, bool solo)
{
    return audioProcessor->setSolo (column, solo);
}

bool Session::isColumnSolo (int column)
{
    return audioProcessor->isColumnSoloed (column);
}

bool Session::isMasterClockStopped()
{
    return audioProcessor->getSessionParameter (SessionAudioProcessor::bypassClock) >= 0.5f;
}

void Session::setClockStopRequested (bool stop)
{
    setClockStopped (stop);
}

void Session::onTempoChanged (double bpm)
{
    audioProcessor->setTempo (bpm);
}

void Session::setBeatLamp (bool) {}

void Session::setAudioInputBpmAnalysis (bool on)
{
    audioProcessor->setAudioInputBpmAnalysis (on);
}

// A pack called "50% Dub" gives "%Y %m %D - 50%% Dub - ". With no pack the place between the two
// dashes stays empty.
juce::String Session::getRecordingFileNamePattern() const
{
    // The pack's name is text, never tokens: its "%" stays a "%".
    return "%Y %m %D - " + (samplePack != nullptr ? samplePack->getName().replace ("%", "%%") : juce::String()) + " - ";
}

bool Session::startRecording()
{
    if (! options.features.isEnabled ("Recording"))
        return false;

    auto& recorder = ombra::Recorder::getInstance();
    recorder.setFileNamePattern (getRecordingFileNamePattern());

    // A recording that runs or waits for a signal counts as started, and its channels and sample
    // rate are left alone.
    if (recorder.isRecording() || recorder.isWaitingForSignal())
        return true;

    recorder.setInputChannels (3);
    const auto rate = audioProcessor->getSampleRate();
    const auto block = audioProcessor->getBlockSize();
    recorder.setSampleRate (rate > 0.0 ? rate : 44100.0);
    recorder.getRecorderCallback().prepareToRecord (rate > 0.0 ? rate : 44100.0, block > 0 ? block : 512);

    if (rate > 0.0 && block > 0)
        recorder.start();

    RecordingRegistrar::reportStart (google_analytics::TrackerBase::getInstance());
    return true;
}

void Session::stopRecording()
{
    auto& recorder = ombra::Recorder::getInstance();

    if (! options.features.isEnabled ("Recording") || ! (recorder.isRecording() || recorder.isWaitingForSignal()))
        return;

    // The processor finishes its part of the take while the recorder still runs. After that the
    // recorder is paused, its callback is told that the device has stopped, and the recording is
    // ended.
    audioProcessor->finishRecordingTake();
    recorder.setPaused (true);
    recorder.getAudioCallback().audioDeviceStopped();
    recorder.stop();
}

void Session::registerRecording (const juce::String& paths, double durationMs, int flags)
{
    auto* database = samples::Collection::getInstance()->getDatabase();

    if (database == nullptr)
        return;

    // A take may consist of several files, separated by semicolons. Each gets its own entry with
    // the same duration, and the unique name keeps the entries apart.
    for (const auto& path : juce::StringArray::fromTokens (paths, ";", {}))
    {
        const juce::File file (path);

        // Empty entries, relative paths and files that are not on disk are passed over; the rest
        // are still registered.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! file.existsAsFile())
            continue;

        // Without a pack a take still needs a name a performer can find it by (and that an upload
        // can take as its title): "Recording", then "Recording (1)" and so on.
        const auto name = samplePack != nullptr ? samplePack->getName() : TRANS ("Recording");
        juce::NamedValueSet values;
        values.set ("name", database->makeUniqueName (samples::SessionRecording::tableName, name));
        values.set ("bpm", samplePack != nullptr ? samplePack->getBpm() : 0.0);
        values.set ("duration", durationMs);
        values.set ("size", file.getSize());
        values.set ("filePath", file.getFullPathName());
        // The recordings list shows the description: a take with a gap must not pass for intact.
        if ((flags & audioLost) != 0)
            values.set ("description", "Audio was lost while recording: this take has gaps.");
        const auto id = database->insertOrFail (samples::SessionRecording::tableName, values);
        // Artwork needs the id of the new entry, so it follows the insertion, and without a pack
        // there is none to give.
        if (samplePack != nullptr) RecordingRegistrar::giveAudioArtwork (*database, id, samplePack->getArtworkFile (false));
        RecordingRegistrar::reportStop (google_analytics::TrackerBase::getInstance(), durationMs);
    }
}

// The new take is in place before the recorder front is told, and the previous one is handed along
// because the session no longer knows it. Setting the same take again tells nobody.
void Session::setVideoTake (VideoTake* take)
{
    auto* previous = std::exchange (videoTake, take);
    if (recorderControllable != nullptr && previous != take)
        recorderControllable->videoListenerChanged (previous);
}

bool Session::videoTakesRecording (const juce::String& paths, double durationMs, int flags)
{
    return videoTake != nullptr && videoTake->takesRecording (paths, durationMs, flags);
}

// Refused while recording. A negative index sets the count of open outputs to 0; any other lowers
// it by one, but not below 0.
bool Session::closeRecorderOutput (int index)
{
    auto& recorder = ombra::Recorder::getInstance();

    if (recorder.isRecording())
        return false;

    recorder.closeOutputs (index);
    openRecorderOutputs = index < 0 ? 0 : juce::jmax (0, openRecorderOutputs - 1);
    return true;
}

// last belongs to the caller and is updated through the reference, so each meter needs its own.
// The tolerance is about 2.2e-16, so in practice it holds back repeats of the same level, such as
// lasting silence.
void Session::publishLevelIfChanged (double level, double& last, std::uint16_t commandId)
{
    if (std::abs (level - last) <= std::numeric_limits<double>::epsilon())
        return;

    last = level;
    publishState (commandId, control::ControlValue::normal (level));
}

void Session::publishLevels()
{
    publishLevelIfChanged (audioProcessor->getInputMeter (-1), lastInputLevel, inputLevelCommand);
    publishLevelIfChanged (audioProcessor->getOutputMeter (0), lastMasterLevelLeft, masterLeftCommand);
    publishLevelIfChanged (audioProcessor->getOutputMeter (1), lastMasterLevelRight, masterRightCommand);

    // Link tells its peer count on its own thread; the processor keeps it for the session to read.
    if (const int peers = (int) audioProcessor->getNumLinkPeers(); peers != linkPeerCount)
        postLinkPeerCount (peers);

    publishSoundCardWait();
}

// Only a change is published. Without the callback the answer counts as not waiting.
void Session::publishSoundCardWait()
{
    const bool waiting = options.isWaitingForSoundCard && options.isWaitingForSoundCard();

    if (waiting != waitingForSoundCard)
    {
        waitingForSoundCard = waiting;
        publishState (waitingForSoundCardCommand, control::ControlValue::logic (waiting));
    }
}

// The column is tested here because getPad also accepts columns of the drumming grid. With a grid
// of 8, column 10 has no pad for these queries, even if getPad finds one.
bool Session::hasPad (int column, int row) const
{
    return juce::isPositiveAndBelow (column, gridSize) && getPad (column, row) != nullptr;
}

bool Session::holdsMedia (int column, int row) const
{
    auto* pad = hasPad (column, row) ? getPad (column, row) : nullptr;
    return pad != nullptr && pad->computePadState() != Pad::empty;
}

// A missing pad reads as unquantised, just as getPlayMode answers 0 and holdsMedia false, so
// callers need no check of their own.
int Session::getQuantizeIndex (int column, int row) const
{
    auto* pad = hasPad (column, row) ? getPad (column, row) : nullptr;
    return pad != nullptr ? pad->getQuantizeIndex() : clocks::BeatClock::noQuantize;
}

int Session::getPlayMode (int column, int row) const
{
    auto* pad = hasPad (column, row) ? getPad (column, row) : nullptr;
    return pad != nullptr ? pad->getPlayModeId() : 0;
}

void Session::requestFromAutopilot (int column, int row, bool play, int quantizeIndex)
{
    if (auto* pad = hasPad (column, row) ? getPad (column, row) : nullptr)
        pad->requestFromAutopilot (play, quantizeIndex);
}

void Session::setPadLit (int column, int row, bool lit)
{
    if (auto* pad = hasPad (column, row) ? getPad (column, row) : nullptr)
        pad->blink (lit, true);
}

// Reaches the pads of the main grid; those of the drumming grid are not in this list.
void Session::refreshPads()
{
    for (auto& pad : pads)
        pad->refreshFromRows();
}

void Session::startRandomAnimation()
{
    // Seeded from the time of day, so that successive animations differ.
    animations->setRandomSeed (juce::Time::currentTimeMillis());
    animations->startRandomAnimation();
}

void Session::stopAnimation()
{
    animations->stopAnimation();
}

// For a pad that is going away: the take's callback would otherwise call it. Another pad's pending
// take is left alone.
void Session::forgetSamplingPad (const Pad* pad) noexcept
{
    if (samplingPad == pad)
        samplingPad = nullptr;
}

// Warnings raised before the application has started are dropped, not kept for later.
void Session::showWarning (const juce::String& title, const juce::String& message)
{
    const bool started = options.isApplicationStarted && options.isApplicationStarted();
    if (started && options.showWarning)
        options.showWarning (title, message);
}

void Session::setPreviewPlayState (bool playing, bool freePlay)
{
    audioProcessor->setPreviewPlayState (playing, freePlay);
}

void Session::timerCallback (int timerId)
{
    if (timerId == levelTimer)
        publishLevels();
}

void Session::handleMessage (const juce::Message& message)
{
    auto* sessionMessage = dynamic_cast<const SessionMessage*> (&message);

    if (sessionMessage == nullptr)
        return;

    switch (sessionMessage->kind)
    {
        case missingFilesMessage: showMissingFiles(); return;
        case preferencesMessage: showPreferences (sessionMessage->value != 0); return;
        case packDetailsMessage: showPackDetails(); return;
        case storeMessage: setStoreVisible (sessionMessage->value != 0); return;
        case storeItemMessage: openStoreItem (sessionMessage->value); return;
        // The peer count has no case of its own: it leaves the switch here and is handled below. A
        // new kind of message needs a case that returns, or its value would be published as a
        // number of peers.
        default: break;
    }

    linkPeerCount = sessionMessage->value;
    publishState (linkPeersCommand, control::ControlValue::integer (linkPeerCount));

    // Tempo analysis of the audio input is switched off as soon as there are peers, and it is not
    // switched on again here when they leave.
    if (linkPeerCount > 0 && beatDeviceController->isAudioInputBpmAnalysis())
        beatDeviceController->setAudioInputBpmAnalysis (false);
}

} // namespace marlowfen_engine
