#pragma once

#include "mapping/Chip.h"
#include "mapping/KeyboardEventPin.h"
#include "mapping/control/KeyboardEventMappingSet.h"
#include "mapping/control/KeyboardSingleEventLiveMappingEngineAdapter.h"
#include "mapping/control/KeyboardSingleEventMappingWindow.h"
#include "mapping/control/LiveMapper.h"

namespace control
{

/** Learns a key combination for one entry of the keyboard set: keys arriving on "input" go to the
    engine and on through "output" (to the set, when the target takes its key while learning).
    Message thread. */
class KeyboardLiveMapper : public LiveMapper, public mapping::Chip, public juce::ChangeListener
{
public:
    KeyboardLiveMapper (KeyboardEventMappingSet& keyboardSet, const EventMapping& entry, int eventIndex,
                        LiveMappingQuestion ask = askInAlertWindow);
    ~KeyboardLiveMapper() override;

    mapping::ChipPin* getInputPin() override { return input; }
    mapping::ChipPin* getOutputPin() override { return output; }
    juce::Component* createWindow (juce::Component* parent) override;
    void deleteWindow() override { window = nullptr; }
    /** Learning from the skin: the engine starts without a window; the hint names the mapping and
        the preset preferred for it. */
    void startLearning() override { engine->start(); }
    void setMappingName (const juce::String& hint) override;

    void process (mapping::ChipPin* changed) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    KeyboardSingleEventMappingWindow* getWindow() const noexcept { return window.get(); }
    SingleEventLiveMappingEngine& getEngine() noexcept { return *engine; }
    KeyboardPresetListModel& getPresetList() noexcept { return *presetList; }
    /** The window's message: the key combination captured, or the request for one. */
    juce::String getWindowMessage() const;

private:
    KeyboardEventMappingSet& set;
    KeyboardEventPin* const input = new KeyboardEventPin (this);
    KeyboardEventPin* const output = new KeyboardEventPin (this);
    std::unique_ptr<KeyboardPresetListModel> presetList;
    std::unique_ptr<KeyboardSingleEventLiveMappingEngineAdapter> adapter;
    std::unique_ptr<SingleEventLiveMappingEngine> engine;
    std::unique_ptr<KeyboardSingleEventMappingWindow> window;
};

} // namespace control
