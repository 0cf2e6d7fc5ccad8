#pragma once

#include "mapping/ChipPin.h"

namespace mapping
{

/** A pin holding a record that has no text form (a command, a state): it feeds and copies from pins
    of its own class only, and refuses to be read from or written to text. */
template <typename T>
class RecordPin : public ChipPin
{
public:
    using ChipPin::ChipPin;

    const T& getRecord() const noexcept { return record; }
    void setRecord (const T& newRecord, bool shouldPropagate)
    {
        record = newRecord;

        if (shouldPropagate)
            propagate();
    }

    bool isCompatible (const ChipPin& other) const override { return dynamic_cast<const RecordPin*> (&other) != nullptr; }

    bool copyFrom (const ChipPin& source) override
    {
        const auto* other = dynamic_cast<const RecordPin*> (&source);

        if (other == nullptr)
            return false;

        setRecord (other->record, true);
        return true;
    }

    bool setFromString (const juce::String&, bool) override { return false; }
    bool toString (juce::String&) const override { return false; }
    juce::String defaultString() const override { return {}; }

private:
    T record {};
};

} // namespace mapping
