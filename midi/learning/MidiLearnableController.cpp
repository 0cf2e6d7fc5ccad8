/*
 * Adapts a device's controller mapping to the interface of control learning. The wrapper keeps no
 * learning state: starting a run goes to the mapping, and the captured event, conflicts and undo
 * are looked up in the engine of the mapping's current learner.
 */
#include "midi/learning/MidiLearnableController.h"

#include "midi/event/MidiEventText.h"
#include "midi/setup/MidiSetup.h"

namespace midi
{

MidiLearnableController::MidiLearnableController (core::Ref<MidiControllerMapping> controllerMapping) : mapping (std::move (controllerMapping)) {}

std::vector<core::Ref<mapping::LearnableController>> MidiLearnableController::listAll (const MidiSetup& setup)
{
    std::vector<core::Ref<mapping::LearnableController>> all;

    // Each call makes new wrappers around the set-up's own mappings and passes over empty places.
    for (int i = 0; i < setup.getNumMappings(); ++i)
        if (auto device = setup.getMapping (i))
            all.emplace_back (new MidiLearnableController (device));

    return all;
}

void MidiLearnableController::beginLearning (const control::ControlAddress& target, juce::Component&, const juce::String& hint)
{
    // MIDI needs no keyboard: the layer only stays modal while the run goes on.
    mapping->beginLearningOn (target, hint);
}

control::SingleEventLiveMappingEngine* MidiLearnableController::engine() const
{
    // Looked up at each call instead of being kept, as there may be no learner; callers then
    // answer with an empty result or do nothing.
    auto* learner = mapping->getSingleEventLearner();
    return learner != nullptr ? &learner->getEngine() : nullptr;
}

juce::String MidiLearnableController::describeCapture() const
{
    const auto* current = engine();
    // The cast gives null both for no learnt event and for one that is not MIDI, and the text is
    // then empty.
    const auto* event = current != nullptr ? dynamic_cast<const MidiEvent*> (current->getLearnt()) : nullptr;
    return event != nullptr ? describeEvent (*event, true) : juce::String();
}

juce::StringArray MidiLearnableController::getConflicts() const
{
    const auto* current = engine();
    return current != nullptr ? current->getConflictNames() : juce::StringArray();
}

void MidiLearnableController::undo()
{
    if (auto* current = engine())
        current->undo();
}

} // namespace midi
