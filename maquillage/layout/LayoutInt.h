#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** A whole-number style value: the leading integer of the text ("2px" is 2, "solid" is 0),
    saturating at the limits of int32. */
class LayoutInt : public LayoutSettableProperty, private LiveInstanceCount<LayoutInt>
{
public:
    explicit LayoutInt (int initialValue = 0) noexcept : value (initialValue) {}

    LayoutInt& operator= (const juce::String& styleText);

    int getValue() const noexcept { return value; }
    void setValue (int newValue) noexcept;
    juce::String toString() const { return juce::String (value); }

    /** An integer, optionally followed by "px" or "%". */
    static bool understands (const juce::String& styleText);

    bool operator== (const LayoutInt& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutInt& other) const noexcept { return ! operator== (other); }

private:
    int value = 0;
};

} // namespace maquillage
