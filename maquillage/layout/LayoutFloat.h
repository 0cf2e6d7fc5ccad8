#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** A decimal style value, or one of "pi", "2*pi", "3*pi/2" and "pi/2". Another text holding "pi",
    or a number that is not finite, leaves the value as it was. */
class LayoutFloat : public LayoutSettableProperty, private LiveInstanceCount<LayoutFloat>
{
public:
    explicit LayoutFloat (float initialValue = 0.0f) noexcept : value (initialValue) {}

    LayoutFloat& operator= (const juce::String& styleText);

    float getValue() const noexcept { return value; }
    void setValue (float newValue) noexcept;

    /** The shortest text that reads back as exactly this value. */
    juce::String toString() const;

    static bool understands (const juce::String& styleText);

    bool operator== (const LayoutFloat& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutFloat& other) const noexcept { return ! operator== (other); }

private:
    float value = 0.0f;
};

} // namespace maquillage
