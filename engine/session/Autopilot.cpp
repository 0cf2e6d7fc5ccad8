/*
 * Drives one current pattern from the beat count of each audio block. Message-thread calls choose,
 * configure and stop patterns under modelLock; processBeats tries the same lock, applies a waiting
 * pattern change, steps the model and signals when actions are ready. handleRelayedState then
 * turns those actions into pad requests. The advance and the pad limit reach the audio thread
 * through atomics that readSettings refreshes.
 */
#include "engine/session/Autopilot.h"

#include "engine/tempo/BeatClock.h"
#include "services/google_analytics/TrackerBase.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

Autopilot::Autopilot (AutopilotGrid& g, settings::SettingsManager* settings, google_analytics::TrackerBase* usageTracker)
    : OmbraAudioProcessor ("Autopilot", 0, 2), grid (g), settingsManager (settings),
      tracker (usageTracker)
{
    patternIndex = readSetting (patternSettingId, 0);
    readSettings();
    if (settingsManager != nullptr)
        settingsManager->addListener (this);
}

Autopilot::~Autopilot()
{
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);
}

int Autopilot::readSetting (int id, int fallback) const
{
    if (settingsManager == nullptr || ! settingsManager->hasSetting (id))
        return fallback;

    return settingsManager->copyValue (id).getInt();
}

const juce::Array<int>& Autopilot::getAdvanceSpeeds()
{
    static const juce::Array<int> speeds { 4, 8, 16, 32, 64, 128 };
    return speeds;
}

double Autopilot::getAdvanceBeats() const
{
    const int index = readSetting (advanceSpeedSettingId, 1);
    return juce::isPositiveAndBelow (index, getAdvanceSpeeds().size()) ? getAdvanceSpeeds()[index] : 8.0;
}

int Autopilot::getMaxPlayingPads() const
{
    // With a grid size of 8, a stored 1 allows 2 pads, 20 allows 8 and -5 allows 1. The inner jmax
    // keeps the upper limit at 1 or more should the grid report 0.
    const int stored = readSetting (maxPlayingPadsSettingId, 1);
    // Computed in 64 bits: a hand-edited value of INT_MAX must not wrap round to the minimum.
    return (int) juce::jlimit<long long> (1, juce::jmax (1, grid.getGridSize()), (long long) stored + 1);
}

void Autopilot::addModel (std::unique_ptr<AutopilotModel> model)
{
    const juce::SpinLock::ScopedLockType sl (modelLock);
    // A second model of the same name is dropped, so patternNames and the map keep the same names
    // and the lookup in modelAt finds its entry.
    if (model == nullptr || models.count (model->getName()) != 0)
        return;

    const auto name = model->getName();
    patternNames.add (name);
    // Taken before the move below empties the pointer; the map then owns the model and keeps it,
    // so raw pointers to it stay valid.
    if (currentModel == nullptr)
        currentModel = model.get();
    models[name] = std::move (model);
}

AutopilotModel* Autopilot::getCurrentModel() const
{
    const juce::SpinLock::ScopedLockType sl (modelLock);
    return currentModel;
}

AutopilotModel* Autopilot::modelAt (int index) const
{
    if (! juce::isPositiveAndBelow (index, patternNames.size()))
        return nullptr;

    return models.at (patternNames[index]).get();
}

void Autopilot::readSettings()
{
    advanceBeats.store (getAdvanceBeats());
    maxPlayingPads.store (getMaxPlayingPads());
}

void Autopilot::configure (AutopilotModel& model) noexcept
{
    model.configure (grid, advanceBeats.load());
    model.setMaxPlayingPads (maxPlayingPads.load());
}

void Autopilot::stopModel (AutopilotModel& model)
{
    // Stopping a pattern with media empties both queues before queueing its stops, so handOver
    // finds the read queue free and the stops go out within this call.
    model.stop();
    // Stopped, the autopilot steps no more: the stop requests go out now.
    model.handOver();
    model.deliverActions (grid);
}

void Autopilot::setRunning (bool on)
{
    readSettings();
    // The process-wide tracker is asked for at each use: it is replaced when usage tracking starts and ends.
    if (on && ! running.load())
        (tracker != nullptr ? *tracker : google_analytics::TrackerBase::getInstance())
            .trackEvent ("AUTOPILOT", "Start", patternNames[patternIndex], 0, true);

    {
        // The inner scope releases the lock before handleRelayedState takes it: juce::SpinLock is
        // not re-entrant, so holding it across that call would hang.
        const juce::SpinLock::ScopedLockType sl (modelLock);
        if (auto* selected = modelAt (patternIndex))
            if ((on && ! running.load() && currentModel == nullptr) || (currentModel != nullptr && currentModel->getName() != selected->getName()))
                currentModel = selected;

        if (currentModel != nullptr)
        {
            if (running.load() && ! on)
                stopModel (*currentModel);
            else if (! running.load() && on)
                configure (*currentModel);
        }

        // Stored after configure and under the lock, so a block that sees true steps a model that
        // has read the grid.
        running.store (on);
    }

    // The stop of every pad that configure asked for goes out at once.
    if (on)
        handleRelayedState();
}

void Autopilot::restart()
{
    if (! isRunning())
        return;

    // Off and on again, because setRunning (true) configures nothing while the autopilot already
    // runs.
    setRunning (false);
    setRunning (true);
}

void Autopilot::settingChanged (settings::SettingsManager*, int id)
{
    if (id == patternSettingId)
    {
        patternIndex = readSetting (patternSettingId, 0);
        // The pointer goes in before the flag, so the block that takes the flag finds it. An index
        // outside the list stores null, which makes that block switch the autopilot off.
        nextModel.store (modelAt (patternIndex));
        switchPending.store (true);
    }
    else if (id == advanceSpeedSettingId || id == maxPlayingPadsSettingId)
    {
        readSettings();
        const juce::SpinLock::ScopedLockType sl (modelLock);
        if (running.load() && currentModel != nullptr)
        {
            currentModel->setAdvanceBeats (advanceBeats.load());
            currentModel->setMaxPlayingPads (maxPlayingPads.load());
        }
    }
}

void Autopilot::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    if (const auto* beatClock = clock.load())
        processBeats (beatClock->getBeatsElapsed());
}

void Autopilot::processBeats (double beats) noexcept
{
    const juce::SpinLock::ScopedTryLockType tl (modelLock);
    if (! tl.isLocked() || currentModel == nullptr || ! running.load())
        return;

    if (switchPending.exchange (false))
    {
        if (auto* next = nextModel.exchange (nullptr))
        {
            // The old pattern's stop requests leave through its own queue, delivered with the others.
            currentModel->stop();
            currentModel->handOver();
            currentModel = next;
            configure (*currentModel);
            signalMessageThread();
        }
        else
        {
            running.store (false);
        }
    }

    if (currentModel->advance (beats))
        signalMessageThread();
}

void Autopilot::handleRelayedState()
{
    // Visits every model, since after a pattern change the old one still holds its stops. The lock
    // is held during the requests, so the grid must not call back into a method that takes it.
    const juce::SpinLock::ScopedLockType sl (modelLock);
    for (auto& [name, model] : models)
        model->deliverActions (grid);
}

} // namespace marlowfen_engine
