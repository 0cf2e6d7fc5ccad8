#pragma once

#include "mapping/ChipPin.h"

namespace mapping
{

/** An event without a value: every store fires, whatever it is given. */
class TriggerPin : public ChipPin
{
public:
    using ChipPin::ChipPin;

    void fire() { propagate(); }

    bool isCompatible (const ChipPin& other) const override { return dynamic_cast<const TriggerPin*> (&other) != nullptr; }
    bool copyFrom (const ChipPin&) override { fire(); return true; }
    bool setFromString (const juce::String&, bool shouldPropagate) override
    {
        if (shouldPropagate)
            fire();
        return true;
    }
    bool toString (juce::String& text) const override { text = {}; return true; }
    juce::String defaultString() const override { return {}; }
};

} // namespace mapping
