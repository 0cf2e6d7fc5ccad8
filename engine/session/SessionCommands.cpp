// The session's own commands: packs, grid size, master volume and mute, quantisation, exclusive
// columns, clock sync, the autopilot, the metronome, stopping every pad and the level meters.
#include "engine/session/Session.h"

#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "samples/SamplePack.h"
#include "services/settings/SettingsManager.h"

#include <cmath>

namespace marlowfen_engine
{

namespace session_commands
{

/** Positions of the QuantizeIndex command in the clock's quantise indices (9: none). */
constexpr int positionTable[] { 9, 0, 1, 2, 3, 5, 6, 7, 8 };
constexpr double packQuantizeWithoutPack = 4.0, drumQuantizeWithoutPack = 0.125;
// Looked up by this exact text in setReactToAudioInput; if the settings hold no such key, the
// choice lives in the session alone.
constexpr const char* reactSettingKey = "Generators React to Audio Input Features";

// Each clock index doubles the one before, starting at an eighth of a beat: index 0 gives 0.125,
// index 3 gives 1, index 5 gives 4 and index 8 gives 32. Index 9, and everything else outside
// 0..8, gives 0, which stands for no quantisation.
double lengthOfClockIndex (int index)
{
    return juce::isPositiveAndBelow (index, 9) ? 0.125 * std::pow (2.0, index) : 0.0;
}

// The limits match the lengths of clock indices 0 and 8, with 0 as the extra value for no
// quantisation. Lengths in between need not be powers of two: 3.0 passes here. NaN and infinities
// are turned away before they can reach the pack row.
bool isQuantizeAllowed (double beats)
{
    return std::isfinite (beats) && (beats == 0.0 || (beats >= 0.125 && beats <= 32.0));
}

} // namespace session_commands

using namespace session_commands;

// Ties each command number to methods of the session. A value control takes its setter first and
// its getter second; an output control has just a getter, an input control just the method it
// calls. The setters below publish under the same command numbers, so a number used here and in
// publishState must stay the same.
void Session::registerSessionCommands()
{
    using namespace control;
    using S = Session;
    // Captures this so that the long list below repeats just what differs: the control, its
    // command, its text identifier, its display name and its direction.
    const auto add = [this] (Control* c, int command, const char* id, const char* name, int io) {
        addEngineControl (*this, c, command, id, name, io);
    };

    add (new IntegerMethodValueControl<S> (this, &S::loadPackIdValue, &S::packIdValue), packIdCommand, "SamplePackId",
         "Sample Pack Id", ioInOut);
    add (new StringMethodValueControl<S> (this, &S::loadSamplePackByProductId, &S::textOf2), packProductIdCommand,
         "SamplePackInappId", "Sample Pack InappId", ioInOut);
    add (new StringMethodOutputControl<S> (this, &S::textOf4), packNameCommand, "SamplePackName", "Sample Pack Name", ioOut);
    add (new StringMethodOutputControl<S> (this, &S::textOf6), packArtworkThumbCommand, "SamplePackArtworkThumbPath", "", ioOut);
    add (new StringMethodOutputControl<S> (this, &S::textOf5), packArtworkCommand, "SamplePackArtworkPath", "", ioOut);
    add (new TriggerMethodInputControl<S> (this, &S::resetTempoToPack), resetBpmCommand, "SamplePackResetBPM",
         "SamplePack Reset BPM", ioIn);
    add (new StringMethodInputControl<S> (this, &S::newPackFromText), newPackCommand, "NewSamplePack", "New Sample Pack", ioIn);
    add (new TriggerMethodInputControl<S> (this, &S::showPackDetails), showPackDetailsCommand, "ShowPackDetails",
         "Show Pack Details", ioIn);
    // The three sizes go out and cannot be set: they come from the loaded session row, and
    // applyGridSize publishes them.
    add (new IntegerMethodOutputControl<S> (this, &S::columnCountValue), columnCountCommand, "ColumnCount", "Column Count", ioOut);
    add (new IntegerMethodOutputControl<S> (this, &S::rowCountValue), rowCountCommand, "RowCount", "Row Count", ioOut);
    add (new IntegerMethodOutputControl<S> (this, &S::gridSizeValue), gridSizeCommand, "GridSize", "Grid Size", ioOut);
    add (new NormalMethodValueControl<S> (this, &S::setMasterVolume, &S::masterVolumeValue), masterVolumeCommand,
         "MasterVolume", "Master Volume", ioInOut);
    add (new LogicMethodValueControl<S> (this, &S::setMasterMuted, &S::masterMutedValue), masterMuteCommand, "MasterMute",
         "Master Mute", ioInOut);
    add (new RealMethodValueControl<S> (this, &S::setSamplePackQuantize, &S::packQuantizeValue), quantizeValueCommand,
         "QuantizeValue", "Quantize Value", ioInOut);
    add (new IntegerMethodValueControl<S> (this, &S::setQuantizeIndex, &S::quantizeIndexValue), quantizeIndexCommand,
         "QuantizeIndex", "Quantize Index", ioInOut);
    add (new RealMethodValueControl<S> (this, &S::setSamplePackDrumQuantize, &S::drumQuantizeValue), drumQuantizeValueCommand,
         "DrumQuantizeValue", "Drum Quantize Value", ioInOut);
    add (new NormalMethodOutputControl<S> (this, &S::inputLevelValue), inputLevelCommand, "InputVuMeter", "Input VuMeter", ioOut);
    add (new NormalMethodOutputControl<S> (this, &S::masterLeftValue), masterLeftCommand, "MasterVuMeterLeft",
         "Master VuMeter Left", ioOut);
    add (new NormalMethodOutputControl<S> (this, &S::masterRightValue), masterRightCommand, "MasterVuMeterRight",
         "Master VuMeter Right", ioOut);
    add (new IntegerMethodValueControl<S> (this, &S::setExclusiveMode, &S::exclusiveModeValue), exclusiveModeCommand,
         "ExclusiveMode", "Exclusive Columns Mode", ioInOut);
    add (new LogicMethodValueControl<S> (this, &S::showPreferences, &S::preferencesVisible), showPrefsCommand, "ShowPrefs",
         "Show Preference Window", ioInOut);
    add (new LogicMethodValueControl<S> (this, &S::setStoreVisible, &S::storeVisible), showStoreCommand, "ShowStore",
         "Show Store", ioInOut);
    add (new LogicMethodValueControl<S> (this, &S::setHostSyncEnabled, &S::hostSyncValue), hostSyncCommand, "PluginHostSync",
         "Plugin/Host Clock Sync", ioInOut);
    add (new LogicMethodValueControl<S> (this, &S::setLinkEnabled, &S::linkValue), linkCommand, "AbletonLink", "Ableton Link",
         ioInOut);
    add (new LogicMethodValueControl<S> (this, &S::setAutopilotRunning, &S::autopilotValue), autopilotCommand,
         "StartStopAutopilot", "Start/Stop Autopilot", ioInOut);
    add (new IntegerMethodOutputControl<S> (this, &S::linkPeersValue), linkPeersCommand, "NumAbletonLinkPeer",
         "Number of Ableton Link Peers", ioOut);
    // Both stops once shared one identifier, so an alias could reach only one of them.
    add (new TriggerMethodInputControl<S> (this, &S::stopAllPadsNow), stopAllNowCommand, "AllStopNow",
         "Stop All Pads (unquantized)", ioIn);
    add (new TriggerMethodInputControl<S> (this, &S::stopAllPadsQuantized), stopAllQuantizedCommand, "AllStop",
         "Stop All Pads (quantized)", ioIn);
    add (new LogicMethodValueControl<S> (this, &S::setMetronomeEnabled, &S::metronomeValue), metronomeCommand, "Metronome",
         "Start/Stop Metronome", ioInOut);
    add (new IntegerMethodValueControl<S> (this, &S::setGridViewIndex, &S::gridViewValue), gridViewCommand, "GridViewIndex",
         "Grid View Index", ioInOut);
    add (new LogicMethodValueControl<S> (this, &S::setReactToAudioInput, &S::reactValue), reactToInputCommand,
         "ReactToAudioInput", "React to Audio Input Features", ioInOut);
    add (new LogicMethodOutputControl<S> (this, &S::waitingForSoundCardValue), waitingForSoundCardCommand,
         "WaitingForSoundCard", "Waiting for a Sound Card", ioOut);
}

//==============================================================================
int Session::packIdValue()
{
    // Library ids are 64 bits wide and the control carries an int, so the id is narrowed here, as
    // it is wherever packIdCommand is published.
    return (int) getSamplePackId();
}

void Session::loadPackIdValue (int id)
{
    loadSamplePackById (id);
}

void Session::showPackDetails()
{
    // Off the message thread the request is posted and this call ends; on it, the callback runs
    // directly, if one was given.
    if (! postIfNotMessageThread (packDetailsMessage, 0) && options.showPackDetails)
        options.showPackDetails();
}

double Session::masterVolumeValue()
{
    return audioProcessor->getMasterVolume();
}

void Session::setMasterVolume (double volume)
{
    // The comparison is made in float because that is how the processor's volume is compared: 0.7
    // as a double differs from 0.7f, so comparing doubles would treat a repeated value as a
    // change. NaN and infinities leave the volume as it was.
    if (! std::isfinite (volume) || (float) volume == audioProcessor->getMasterVolume())
        return;

    audioProcessor->setMasterVolume ((float) juce::jlimit (0.0, 1.0, volume));
    // Publishes what the processor reports, not the argument, so a request of 1.5 is not shown as
    // 1.5.
    publishState (masterVolumeCommand, control::ControlValue::normal (audioProcessor->getMasterVolume()));
}

bool Session::masterMutedValue()
{
    return audioProcessor->isMasterMuted();
}

void Session::setMasterMuted (bool muted)
{
    if (audioProcessor->isMasterMuted() != muted)
        audioProcessor->setMasterMuted (muted);
}

double Session::inputLevelValue()
{
    return audioProcessor->getInputMeter (-1);
}

double Session::masterLeftValue()
{
    return audioProcessor->getOutputMeter (0);
}

double Session::masterRightValue()
{
    return audioProcessor->getOutputMeter (1);
}

//==============================================================================
double Session::getSamplePackQuantize() const
{
    return samplePack != nullptr ? samplePack->getQuantize() : packQuantizeWithoutPack;
}

// Stores the length if a pack is loaded and the value is allowed, and publishes in either case. A
// refused value such as 0.05 thus sends the control back to the length really in force.
void Session::setSamplePackQuantize (double beats)
{
    if (samplePack != nullptr && isQuantizeAllowed (beats))
        samplePack->setQuantize (beats, true);

    // The pads have their own copy of the length, so it must be renewed with each change;
    // publishPackQuantize does the same when a pack is loaded or its row changes.
    packQuantizeForPads.store (getSamplePackQuantize());
    publishState (quantizeValueCommand, control::ControlValue::real (getSamplePackQuantize()));
    // The length and the index are two views of one value, so both commands are published
    // whichever of them was used.
    publishState (quantizeIndexCommand, control::ControlValue::integer (getQuantizeIndex()));
}

double Session::getSamplePackDrumQuantize() const
{
    return samplePack != nullptr ? samplePack->getDrumQuantize() : session_commands::drumQuantizeWithoutPack;
}

// Works like setSamplePackQuantize, publishing even when the value is refused, but then tells the
// pads, since a pad may follow the pack's drum quantise.
void Session::setSamplePackDrumQuantize (double beats)
{
    if (samplePack != nullptr && isQuantizeAllowed (beats))
        samplePack->setDrumQuantize (beats, true);

    publishState (drumQuantizeValueCommand, control::ControlValue::real (getSamplePackDrumQuantize()));
    forEachPad ([] (Pad& pad) { pad.packDrumQuantizeChanged(); });
}

// Searches the table backwards: from the clock index of the current length to the position that
// holds it. With 4 beats the clock index is 5, found at position 5; with 1 beat it is 3, found at
// position 4.
int Session::getQuantizeIndex() const
{
    const int clockIndex = clocks::BeatClock::quantizeIndex (getSamplePackQuantize());

    for (int position = 0; position < 9; ++position)
        if (positionTable[position] == clockIndex)
            return position;

    return 0;
}

void Session::setQuantizeIndex (int position)
{
    // Clamped before it indexes the table, which has nine entries: -3 becomes 0 and 20 becomes 8.
    position = juce::jlimit (0, 8, position);

    // Position 1 maps to clock index 0 and so to 0.125 beats; position 0 maps to 9 and so to 0, no
    // quantisation. An unchanged position writes nothing to the pack.
    if (position != getQuantizeIndex())
        setSamplePackQuantize (lengthOfClockIndex (positionTable[position]));
}

int Session::getDrumQuantizeIndex() const
{
    return clocks::BeatClock::quantizeIndex (getSamplePackDrumQuantize());
}

void Session::setDrumQuantizeIndex (int index)
{
    // Drum indices are clock indices themselves, without the position table, so the range runs to
    // 9, which lengthOfClockIndex turns into 0 beats.
    index = juce::jlimit (0, 9, index);

    if (index != getDrumQuantizeIndex())
        setSamplePackDrumQuantize (lengthOfClockIndex (index));
}

//==============================================================================
void Session::stopAllPads (int quantizeIndex)
{
    // The drumming pads are numbered as further columns to the right of the main ones, hence twice
    // the columns when there is a drumming grid. loadPads uses the same numbering.
    const int columns = drummingGrid != nullptr ? 2 * gridSize : gridSize;
    // Goes over the full grid rather than the columns and rows the pack uses. A pad that waits for
    // its quantise point counts as well as a playing one, or it would be left out of the stop.
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < gridSize; ++row)
            if (auto* pad = getPad (column, row); pad != nullptr && (pad->isPlaying() || pad->isQuantizePending()))
                pad->requestStop (quantizeIndex);
}

void Session::stopAllPadsNow()
{
    stopAllPads (clocks::BeatClock::noQuantize);
}

void Session::stopAllPadsQuantized()
{
    // Without a pack this falls back to the 4 beat default of getSamplePackQuantize.
    stopAllPads (clocks::BeatClock::quantizeIndex (getSamplePackQuantize()));
}

void Session::setGridViewIndex (int value)
{
    // Wraps the value to 0 or 1, for negatives too. In C++ -1 % 2 is -1, so 2 is added before the
    // second remainder: -1 gives 1, and 3 gives 1.
    gridViewIndex = ((value % 2) + 2) % 2;
    publishState (gridViewCommand, control::ControlValue::integer (gridViewIndex));
}

void Session::setMetronomeEnabled (bool on)
{
    // One click a beat: the quantise index of a single beat.
    audioProcessor->getMetronome().setEnabled (on, clocks::BeatClock::quantizeIndex (1.0));

    // Switching the metronome on also starts a stopped clock; switching it off leaves the clock as
    // it is.
    if (on)
        setClockStopped (false);

    publishState (metronomeCommand, control::ControlValue::logic (isMetronomeEnabled()));
}

bool Session::isMetronomeEnabled() const
{
    return audioProcessor->getMetronome().isEnabled();
}

void Session::setLinkEnabled (bool on)
{
    audioProcessor->setLinkEnabled (on);
    // The state is read back from the processor, so the control shows what it reports rather than
    // what was asked for.
    publishState (linkCommand, control::ControlValue::logic (isLinkEnabled()));
}

bool Session::isLinkEnabled() const
{
    return audioProcessor->isLinkEnabled();
}

void Session::setHostSyncEnabled (bool on)
{
    hostSync = on;
    publishState (hostSyncCommand, control::ControlValue::logic (hostSync));
}

// Publishes even without an autopilot, so a control that was switched on returns to the real
// state.
void Session::setAutopilotRunning (bool on)
{
    if (autopilot != nullptr)
        autopilot->setRunning (on);

    publishState (autopilotCommand, control::ControlValue::logic (isAutopilotRunning()));
}

void Session::resetTempoToPack()
{
    // Tempo analysis of the audio input is switched off before the pack's tempo is set, and also
    // when the pack has no tempo (0), in which case the clock keeps its present one.
    if (beatDeviceController->isAudioInputBpmAnalysis())
        beatDeviceController->setAudioInputBpmAnalysis (false);

    if (samplePackBpm > 0.0)
        beatDeviceController->setBpm (samplePackBpm);
}

void Session::setReactToAudioInput (bool shouldReact)
{
    if (shouldReact == reactToAudioInput)
        return;

    // Set before the setting is written: if that write led back here, the new value would already
    // be in place and the check above would end the call.
    reactToAudioInput = shouldReact;

    if (options.settings != nullptr && options.settings->hasSetting (options.settings->getIdForKey (reactSettingKey)))
        options.settings->setValueByKey (reactSettingKey, settings::PropertyValue (shouldReact));

    publishState (reactToInputCommand, control::ControlValue::logic (reactToAudioInput));
}

bool Session::preferencesVisible()
{
    // A missing callback reads as not visible; storeVisible follows the same rule.
    return options.isPreferencesVisible && options.isPreferencesVisible();
}

void Session::showPreferences (bool show)
{
    // The flag travels in the message as 1 or 0, since a SessionMessage is built from a kind and
    // an int.
    if (! postIfNotMessageThread (preferencesMessage, show ? 1 : 0) && options.showPreferences)
        options.showPreferences (show);
}

bool Session::storeVisible()
{
    return options.isStoreVisible && options.isStoreVisible();
}

void Session::setStoreVisible (bool show)
{
    if (! postIfNotMessageThread (storeMessage, show ? 1 : 0) && options.showStore)
        options.showStore (show);
}

void Session::openStoreItem (int item)
{
    // The whole request is posted, not just its last step, so the checks and both callbacks below
    // run in order on the message thread.
    if (postIfNotMessageThread (storeItemMessage, item))
        return;

    if (! storeVisible())
        setStoreVisible (true);

    // Asked again after the request to show the store, because there may be no callback to show
    // it; the item is opened only in a store that reports itself visible.
    if (storeVisible() && options.openStoreItem)
        options.openStoreItem (item);
}

// Returns true when the work was posted, which tells the caller to stop, and false when the caller
// is on the message thread and should go on itself. With no message manager at all it also posts.
// JUCE takes ownership of the message made here.
bool Session::postIfNotMessageThread (int kind, int value)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return false;

    postMessage (new SessionMessage (kind, value));
    return true;
}

void Session::focusCell (int gridType, int column1, int row1)
{
    if (auto* focused = getFocusedPad (gridType))
        focused->setFocus (column1, row1);
}

std::pair<int, int> Session::getFocusedCell (int gridType) const
{
    auto* focused = getFocusedPad (gridType);
    // Cells count from 1, so the pair (0, 0) means there is no focused pad of that kind.
    return focused != nullptr ? std::make_pair (focused->getFocusedColumn(), focused->getFocusedRow()) : std::make_pair (0, 0);
}

PadLine* Session::getPadLine (int row) const
{
    return juce::isPositiveAndBelow (row, (int) padLines.size()) ? padLines[(size_t) row].get() : nullptr;
}

FocusedPad* Session::getFocusedPad (int kind) const noexcept
{
    // There are two kinds, 0 and 1; another number gives null, which focusCell and getFocusedCell
    // both check for.
    return juce::isPositiveAndBelow (kind, 2) ? focusedPads[(size_t) kind].get() : nullptr;
}

// One focused pad whose source is recording is enough to refuse, whichever grid it belongs to; a
// running autopilot refuses as well.
bool Session::canTriggerFromFocusedPad() const
{
    for (auto& focused : focusedPads)
        if (focused != nullptr && focused->isSourceRecording())
            return false;

    return ! isAutopilotRunning();
}

juce::int64 Session::importMediaFile (const juce::File& file) const
{
    // Without an importer the answer is -1, a value importFilesToGrid takes as a failed import.
    return options.importMediaFile ? options.importMediaFile (file) : -1;
}

void Session::analyseTrack (juce::int64 trackId) const
{
    if (options.analyseTrack)
        options.analyseTrack (trackId);
}

} // namespace marlowfen_engine
