#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** A colour style value, read as a colour expression (see parseColourExpression). */
class LayoutColor : public LayoutSettableProperty, private LiveInstanceCount<LayoutColor>
{
public:
    explicit LayoutColor (juce::Colour initialValue = {}) noexcept : value (initialValue) {}

    LayoutColor& operator= (const juce::String& styleText);

    juce::Colour getValue() const noexcept { return value; }
    void setValue (juce::Colour newValue) noexcept;

    /** Eight upper-case hexadecimal digits, AARRGGBB. */
    juce::String toString() const;

    static bool understands (const juce::String& styleText);

    bool operator== (const LayoutColor& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutColor& other) const noexcept { return ! operator== (other); }

private:
    juce::Colour value;
};

} // namespace maquillage
