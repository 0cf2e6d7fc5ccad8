#pragma once

#include "engine/audio/AudioStateRelay.h"
#include "engine/session/AutopilotModel.h"
#include "engine/session/AutopilotSwitch.h"
#include "ombra/OmbraAudioProcessor.h"
#include "services/settings/SettingsListener.h"

#include <atomic>
#include <map>
#include <memory>

namespace settings
{
class SettingsManager;
}

namespace google_analytics
{
class TrackerBase;
}

namespace marlowfen_engine
{

class BeatClock;

/** Plays the grid by itself: following the beat clock, its current pattern (model) starts and stops
    pads. The session audio processor runs it as one of its processors; the models step in its block
    and their actions reach the pads on the message thread as ordinary quantised play requests.

    Threads: processBlock on the audio thread; everything else on the message thread. The models are
    shared under a spin lock that the audio thread only tries (a block that finds it taken steps
    nothing), held by the message thread while it configures, stops or empties a model. Pattern
    changes from the settings wait for the next block. */
class Autopilot : public ombra::OmbraAudioProcessor,
                  public settings::SettingsListener,
                  public AutopilotSwitch,
                  private AudioStateRelay::Receiver
{
public:
    static constexpr int patternSettingId = (int) 0xff02002b, advanceSpeedSettingId = (int) 0xff02002c,
                         maxPlayingPadsSettingId = (int) 0xff02002d;

    /** The grid it plays, the settings it follows (may be null: the defaults apply) and where it reports
        being switched on (null: the process-wide tracker). */
    explicit Autopilot (AutopilotGrid& grid, settings::SettingsManager* settings = nullptr,
                        google_analytics::TrackerBase* tracker = nullptr);
    ~Autopilot() override;

    /** The beat clock whose beat count drives the patterns (not owned; null: nothing steps). */
    void setClock (const BeatClock* beatClock) noexcept { clock.store (beatClock); }

    /** The first pattern added becomes the current one. */
    void addModel (std::unique_ptr<AutopilotModel> model);
    const juce::StringArray& getPatternNames() const noexcept { return patternNames; }
    AutopilotModel* getCurrentModel() const;

    void setRunning (bool on) override;
    bool isRunning() const noexcept override { return running.load(); }
    void restart();

    static const juce::Array<int>& getAdvanceSpeeds();
    /** From the settings: the advance speed index 0 .. 5 (4 .. 128 beats; 8 for any other value) and the
        stored maximum of playing pads + 1, limited to 1 .. N. */
    double getAdvanceBeats() const;
    int getMaxPlayingPads() const;

    void settingChanged (settings::SettingsManager* manager, int id) override;

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** The block's work at the clock's beat count. Audio thread. */
    void processBeats (double beats) noexcept;

private:
    AutopilotGrid& grid;
    settings::SettingsManager* const settingsManager;
    google_analytics::TrackerBase* const tracker;
    juce::StringArray patternNames;
    std::map<juce::String, std::unique_ptr<AutopilotModel>> models;
    AutopilotModel* currentModel = nullptr;
    std::atomic<AutopilotModel*> nextModel { nullptr };
    std::atomic<bool> switchPending { false }, running { false };
    std::atomic<const BeatClock*> clock { nullptr };
    int patternIndex = 0;
    mutable juce::SpinLock modelLock;
    /** The settings as the audio thread may read them: kept up to date on the message thread. */
    std::atomic<double> advanceBeats { 8.0 };
    std::atomic<int> maxPlayingPads { 2 };

    int readSetting (int id, int fallback) const;
    void readSettings();
    void configure (AutopilotModel& model) noexcept;
    void stopModel (AutopilotModel& model);
    AutopilotModel* modelAt (int index) const;
    void handleRelayedState() override;
};

} // namespace marlowfen_engine
