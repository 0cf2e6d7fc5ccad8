#pragma once

#include "control/midi/MidiPresetRegistry.h"
#include "mapping/Chip.h"
#include "mapping/control/LiveMapper.h"
#include "mapping/control/LiveMappingQuestion.h"
#include "mapping/control/SingleEventLiveMappingEngine.h"
#include "mapping/midi/MidiEventPin.h"
#include "midi/editors/MidiLiveSingleEventMappingWindow.h"
#include "midi/learning/MidiSingleEventLiveMappingEngineAdapter.h"
#include "midi/mapping/MidiEventMappingSet.h"

namespace midi
{

/** Learns one MIDI event for one entry of a device's input set: events arriving on "input" go to the
    engine and on through "output". Learning in the window lets the performer pick the preset; learning
    from the skin names the preset beforehand, and the event learnt last is taken from the commands it
    drove when the run ends. Message thread; events from another thread are handed over to it in order
    (the engine learns the last of a quick burst). */
class MidiSingleEventLiveMapper : public control::LiveMapper,
                                  public mapping::Chip,
                                  public juce::ChangeListener,
                                  private juce::AsyncUpdater,
                                  private mapping::MappingPresetListener
{
public:
    MidiSingleEventLiveMapper (MidiEventMappingSet& set, const control::EventMapping& entry, int index,
                               control::LiveMappingQuestion ask = control::askInAlertWindow,
                               const control::PresetRegistry<MidiMappingPreset>* registry = MidiPresetRegistry::getInstance());
    ~MidiSingleEventLiveMapper() override;

    mapping::ChipPin* getInputPin() override { return input; }
    mapping::ChipPin* getOutputPin() override { return output; }
    juce::Component* createWindow (juce::Component* parent) override;
    void deleteWindow() override { window = nullptr; }
    /** Learning from the skin: no window; the engine starts at once. */
    void startLearning() override { engine->start(); }
    /** Learning from the skin: the hint names the mapping and the preset to choose once an event is
        learnt, when that preset suits the event. */
    void setMappingName (const juce::String& hint) override;
    /** Takes the learnt event from the other commands it drives. */
    void reassign();

    void process (mapping::ChipPin* changed) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    MidiLiveSingleEventMappingWindow* getWindow() const noexcept { return window.get(); }
    control::SingleEventLiveMappingEngine& getEngine() noexcept { return *engine; }
    MidiPresetListModel& getPresetList() noexcept { return *presetList; }
    /** The learnt event as the window shows it, or the request to move a control. */
    juce::String getWindowMessage() const;

private:
    MidiEventMappingSet& set;
    MidiEventPin* const input = new MidiEventPin (this);
    MidiEventPin* const output = new MidiEventPin (this);
    std::unique_ptr<MidiPresetListModel> presetList;
    std::unique_ptr<MidiSingleEventLiveMappingEngineAdapter> adapter;
    std::unique_ptr<control::SingleEventLiveMappingEngine> engine;
    std::unique_ptr<MidiLiveSingleEventMappingWindow> window;
    juce::CriticalSection handOverLock;
    std::vector<MidiEvent> handedOver;

    void pass (const MidiEvent& event);
    void handleAsyncUpdate() override;
    void presetChanged (mapping::MappingPreset* preset) override;
    void presetOptionsChanged (mapping::MappingPreset*) override {}
};

} // namespace midi
