#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** A list style value: the text split at every "," (no quoting, nothing trimmed), at most
    maxStyleRepeats elements. */
class LayoutStringArray : public LayoutSettableProperty, private LiveInstanceCount<LayoutStringArray>
{
public:
    LayoutStringArray() = default;

    LayoutStringArray& operator= (const juce::String& styleText);

    const juce::StringArray& getValue() const noexcept { return values; }
    void setValue (const juce::StringArray& newValues);

    /** The element, or an empty text outside the array. */
    juce::String get (int index) const { return values[index]; }

    /** The elements joined with ",". */
    juce::String toString() const { return values.joinIntoString (","); }

    /** Any text of at most maxStyleRepeats elements. */
    static bool understands (const juce::String& styleText);

    bool operator== (const LayoutStringArray& other) const noexcept { return values == other.values; }
    bool operator!= (const LayoutStringArray& other) const noexcept { return ! operator== (other); }

private:
    juce::StringArray values;
};

} // namespace maquillage
