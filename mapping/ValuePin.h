#pragma once

#include "mapping/ChipPin.h"

namespace mapping
{

/** A pin holding one value of type T, whose text form the policy `Text` gives:
    `static bool parse (const juce::String&, T&)` (false leaves the value alone),
    `static juce::String print (const T&)` and `static juce::String defaultText()`.
    It feeds and copies from pins of the same instance (and classes derived from it) only. */
template <typename T, typename Text>
class ValuePin : public ChipPin
{
public:
    using ValueType = T;
    using ChipPin::ChipPin;

    const T& get() const noexcept { return value; }
    void set (const T& newValue) { value = newValue; propagate(); }
    void assign (const T& newValue) { value = newValue; }

    bool isCompatible (const ChipPin& other) const override { return dynamic_cast<const ValuePin*> (&other) != nullptr; }

    bool copyFrom (const ChipPin& source) override
    {
        const auto* other = dynamic_cast<const ValuePin*> (&source);

        if (other == nullptr)
            return false;

        set (other->value);
        return true;
    }

    bool setFromString (const juce::String& text, bool shouldPropagate) override
    {
        if (! Text::parse (text, value))
            return false;

        if (shouldPropagate)
            propagate();

        return true;
    }

    bool toString (juce::String& text) const override { text = Text::print (value); return true; }
    juce::String defaultString() const override { return Text::defaultText(); }

private:
    T value {};
};

} // namespace mapping
