#include "mapping/learning/KeyboardLearnableController.h"

namespace mapping
{

KeyboardLearnableController::KeyboardLearnableController (core::Ref<control::KeyboardControllerMapping> keyboardMapping)
    : keyboard (std::move (keyboardMapping))
{
}

void KeyboardLearnableController::beginLearning (const control::ControlAddress& target, juce::Component& layer, const juce::String& hint)
{
    keyboard->beginLearningOn (target, layer, hint);
}

control::SingleEventLiveMappingEngine* KeyboardLearnableController::engine() const
{
    auto* mapper = keyboard->getLiveMapper();
    return mapper != nullptr ? &mapper->getEngine() : nullptr;
}

juce::String KeyboardLearnableController::describeCapture() const
{
    const auto* current = engine();
    const auto* key = current != nullptr ? dynamic_cast<const control::KeyboardEvent*> (current->getLearnt()) : nullptr;
    return key != nullptr ? key->getDescription() : juce::String();
}

juce::StringArray KeyboardLearnableController::getConflicts() const
{
    const auto* current = engine();
    return current != nullptr ? current->getConflictNames() : juce::StringArray();
}

void KeyboardLearnableController::undo()
{
    if (auto* current = engine())
        current->undo();
}

} // namespace mapping
