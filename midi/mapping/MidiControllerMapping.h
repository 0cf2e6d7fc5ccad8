#pragma once

#include "mapping/control/ControllerMappingBase.h"
#include "mapping/ChipPinListener.h"
#include "mapping/control/LiveMappingQuestion.h"
#include "mapping/midi/MidiEventQueue.h"
#include "mapping/midi/MidiMessageInvoker.h"
#include "midi/input/MidiInputs.h"
#include "midi/learning/MidiEventSequenceLiveMapper.h"
#include "midi/learning/MidiSingleEventLiveMapper.h"
#include "midi/mapping/MidiEventMappingSet.h"
#include "midi/output/MidiOutMappingSet.h"
#include "midi/output/MidiOutputEnabler.h"

#include <mutex>

namespace midi
{

/** Binds one MIDI device to the control space: the device's event queue feeds the input set, whose
    graphs dispatch commands to the control centre, and published control states fed to the output
    set go back to the device's output while it is plugged and switched on. Events arrive on the
    device's thread, are queued, and run through the graphs on the message thread. The device learns
    its 14-bit pairs from the set whenever it is plugged or enabled, and the input mappings that
    mirror their control light the event they were learnt from. Attaching a controller reads its
    document's input and output mappings; once the device's output is opened and switched on it is
    shown every state, not only those that change from then on, and the states of its mapped controls
    again every few seconds. Message thread, but for feedState. */
class MidiControllerMapping : public control::ControllerMappingBase, private mapping::ChipPinListener
{
public:
    MidiControllerMapping (control::ControlCenter& centre, MidiInputs& inputs);
    ~MidiControllerMapping() override;

    int getKind() const override { return 1; }

    MidiEventMappingSet& getEventMappingSet() const noexcept { return *inputSet; }
    MidiOutMappingSet& getOutputMappingSet() const noexcept { return *outputSet; }
    /** A published control state for the device's feedback, unless it only echoes the value this
        device's own fader or knob just set. The centre's delivery thread. */
    void feedState (const control::ControlState& state);
    /** The output the feedback goes to: a device, a registered virtual output, or "VESK". */
    mapping::StringPin& getOutputDeviceNamePin() const noexcept { return *invoker->getMidiOutputPin(); }
    mapping::LogicPin& getOutputEnablingPin() const noexcept { return outputSet->getEnablingPin(); }
    /** A device or a virtual output takes the feedback: the output is named, switched on and plugged. */
    bool isOutputOpen() const { return invoker->hasOutput(); }
    /** The device's name: setting it binds the queue to that input. */
    mapping::StringPin& getInputDeviceNamePin() const noexcept { return queue->getMidiInputPin(); }
    mapping::LogicPin& getEnablingInputPin() const noexcept { return queue->getEnablingPin(); }
    mapping::LogicPin& getHiResPin() const noexcept { return queue->getHiResPin(); }
    mapping::LogicPin& getPlugStatePin() const noexcept { return queue->getPlugStatePin(); }
    MidiEventPin& getEventOutputPin() const noexcept { return queue->getOutputPin(); }
    bool isPlugged() const noexcept { return queue->isPlugged(); }
    void markUnplugged() { queue->getPlugStatePin().set (false); }

    /** Learns for the address in a modal learn window over the parent (index -1 adds a mapping,
        another edits that mapping of the address), then ends learning. */
    void learn (const control::ControlAddress& address, int index, juce::Component* parent);
    /** The first half of learn: the device's events go to a learner (of a sequence when the control
        has a preset text, else of one event) instead of the set; the learnt mapping is live at once
        when the control wants it, else only its modifier mappings are. A built-in controller is
        copied first. Answers the window, which the learner owns. */
    juce::Component* beginLearning (const control::ControlAddress& address, int index, juce::Component* parent,
                                    control::LiveMappingQuestion ask = control::askInAlertWindow);
    /** Learning started by pointing at a control of the skin: a new mapping of one event, without a
        window, named after the hint and with the preset it names when that suits the event; the
        event learnt is taken from the other commands it drove when learning ends. */
    void beginLearningOn (const control::ControlAddress& address, const juce::String& hint);
    /** The device's events go to the set again and the learner goes. Nothing without one. */
    void endLearning();
    MidiSingleEventLiveMapper* getSingleEventLearner() const noexcept { return singleLearner.get(); }
    MidiEventSequenceLiveMapper* getSequenceLearner() const noexcept { return sequenceLearner.get(); }

private:
    control::ControlCenter& centre;
    MidiInputs& inputs;
    const core::Ref<MidiEventMappingSet> inputSet;
    const core::Ref<MidiEventQueue> queue;
    const core::Ref<MidiOutMappingSet> outputSet;
    const core::Ref<MidiMessageInvoker> invoker;
    const core::Ref<MidiOutputEnabler> enabler { new MidiOutputEnabler() };
    std::vector<std::pair<mapping::ChipPin*, mapping::ChipPin*>> connections;
    // The mirrors this mapping gave the output set, by the key of their event.
    std::map<std::uint32_t, std::pair<control::ControlAddress, MidiEvent>> mirrored;

    // The last value each continuous command of this device applied, by address: its state comes back
    // from the centre and must not move the device's own motor fader or ring again.
    std::mutex echoLock;
    std::map<control::ControlAddress, control::ControlValue> echoes;

    // The learner of the learning in progress, one of the two kinds, and where its events go on to.
    core::Ref<MidiSingleEventLiveMapper> singleLearner;
    core::Ref<MidiEventSequenceLiveMapper> sequenceLearner;
    control::LiveMapper* learner = nullptr;
    mapping::ChipPin* learnerTarget = nullptr;
    bool modifierLearning = false;
    bool learningFromSkin = false;

    /** Asks the centre for every state on the next message once the output can send. Deferred:
        pins tell their listeners before their chip acts, so the port is not open yet when its name
        changes; by the next message the start-up sequence is queued ahead of the lamps, and the
        set-up that feeds this mapping its states holds it. */
    class OutputRefresh : public juce::AsyncUpdater
    {
    public:
        explicit OutputRefresh (MidiControllerMapping& m) : mapping (m) {}
        ~OutputRefresh() override { cancelPendingUpdate(); }

    private:
        MidiControllerMapping& mapping;
        void handleAsyncUpdate() override;
    };

    // Last: it goes first, before anything its message would use.
    OutputRefresh outputRefresh { *this };

    void startLearner (const control::EventMapping& entry, int index, control::LiveMappingQuestion ask);
    std::vector<mapping::ChipPin*> listenedPins() const;
    void pinChanged (mapping::ChipPin* pin) override;
    void controllerAttached() override;
    void followMirrors();
    void rebuildModifierEvents();
    void storeHiResSwitch();
    void recordEcho (const control::ControlCommand& command);
    /** Writes the change back into the controller's document and follows the mirrors. */
    void mappingsChanged (control::EventMappingSet* set) override;
    void pushFourteenBitTable();
    /** The controls whose states the invoker publishes again now and then: those of the output
        mappings and of the mirrors. */
    void updateRefreshAddresses();
};

} // namespace midi
