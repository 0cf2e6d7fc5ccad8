#pragma once

#include "mapping/control/KeyboardControllerMapping.h"
#include "mapping/learning/LearnableController.h"

namespace mapping
{

/** The computer keyboard as a device to learn on: always plugged; its keys reach the live mapper
    through the learning layer, which holds the keyboard while a run goes on. Message thread. */
class KeyboardLearnableController : public LearnableController
{
public:
    explicit KeyboardLearnableController (core::Ref<control::KeyboardControllerMapping> keyboardMapping);

    juce::String getDeviceName() const override { return juce::translate ("Computer Keyboard"); }
    bool isPlugged() const override { return true; }
    void makeEditable() override { keyboard->makeEditable(); }
    void beginLearning (const control::ControlAddress& target, juce::Component& layer, const juce::String& hint) override;
    void endLearning() override { keyboard->endLearning(); }
    juce::String describeCapture() const override;
    juce::StringArray getConflicts() const override;
    void undo() override;

private:
    const core::Ref<control::KeyboardControllerMapping> keyboard;

    control::SingleEventLiveMappingEngine* engine() const;
};

} // namespace mapping
