#pragma once

#include "base/core/RefCounted.h"
#include "mapping/PinTable.h"

namespace mapping
{

/** A node of a controller's dataflow graph: named input and output pins, and `process`, which runs
    whenever a value is propagated through one of the inputs. A subclass creates its pins with itself
    as owner and registers its inputs, then its outputs, in a fixed order: that order numbers the pins. */
class Chip : public core::RefCounted
{
public:
    Chip() = default;
    /** Releases the outputs, then the inputs. */
    ~Chip() override = default;

    virtual void process (ChipPin* changed) = 0;

    /** Owns the pin and numbers it; the initial text is stored silently (no listener, no `process`);
        a text that does not parse leaves the pin's constructed value. */
    void addInput (const juce::String& name, ChipPin* pin, const juce::String& initialText);
    void addOutput (const juce::String& name, ChipPin* pin);

    /** Null for an empty name or a name not registered in that table. */
    ChipPin* getInput (const juce::String& name) const  { return inputs.findByName (name).get(); }
    ChipPin* getOutput (const juce::String& name) const { return outputs.findByName (name).get(); }

    const PinTable& getInputs() const noexcept  { return inputs; }
    const PinTable& getOutputs() const noexcept { return outputs; }

private:
    int pinCounter = 0;
    PinTable inputs;
    PinTable outputs; // declared last so it is released first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Chip)
};

} // namespace mapping
