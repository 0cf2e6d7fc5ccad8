#pragma once

#include "mapping/learning/LearnableController.h"
#include "midi/mapping/MidiControllerMapping.h"

namespace midi
{

class MidiSetup;

/** A MIDI device as control learning sees it: a run learns the device's next event for the control
    pointed at, with the preset the skin suggests when it suits the event; the event is taken from the
    commands it drove when the run ends. Message thread. */
class MidiLearnableController : public mapping::LearnableController
{
public:
    explicit MidiLearnableController (core::Ref<MidiControllerMapping> mapping);

    /** One for each device of the set-up, plugged or not. */
    static std::vector<core::Ref<mapping::LearnableController>> listAll (const MidiSetup& setup);

    juce::String getDeviceName() const override { return mapping->getInputDeviceNamePin().get(); }
    bool isPlugged() const override { return mapping->isPlugged(); }
    void makeEditable() override { mapping->makeEditable(); }
    void beginLearning (const control::ControlAddress& target, juce::Component& layer, const juce::String& hint) override;
    void endLearning() override { mapping->endLearning(); }
    juce::String describeCapture() const override;
    juce::StringArray getConflicts() const override;
    void undo() override;

private:
    const core::Ref<MidiControllerMapping> mapping;

    control::SingleEventLiveMappingEngine* engine() const;
};

} // namespace midi
