#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** Where content sits in its box: 0 "left top" to 8 "center bottom" and 9 "fill". An unknown
    text leaves the value as it was. */
class LayoutPlacement : public LayoutSettableProperty, private LiveInstanceCount<LayoutPlacement>
{
public:
    explicit LayoutPlacement (int initialValue = 0) noexcept : value (initialValue) {}

    LayoutPlacement& operator= (const juce::String& styleText);

    int getValue() const noexcept { return value; }
    void setValue (int newValue) noexcept;

    /** The placement's text; "none" for a value outside the table. */
    juce::String toString() const;

    /** The toolkit's Justification flags; a value outside the table converts like "left top". */
    int toJustification() const noexcept;

    /** The toolkit's RectanglePlacement flags; a value outside the table converts like "left top". */
    int toRectanglePlacement() const noexcept;

    static bool understands (const juce::String& styleText);

    bool operator== (const LayoutPlacement& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutPlacement& other) const noexcept { return ! operator== (other); }

private:
    int value = 0;
};

} // namespace maquillage
