#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** A list of whole numbers separated by white space (double quotes group), each token read as an
    integer, an empty token as 0; at most maxStyleRepeats elements. */
class LayoutIntArray : public LayoutSettableProperty, private LiveInstanceCount<LayoutIntArray>
{
public:
    LayoutIntArray() = default;

    LayoutIntArray& operator= (const juce::String& styleText);

    const juce::Array<int>& getValue() const noexcept { return values; }
    void setValue (const juce::Array<int>& newValues);

    /** The element, or 0 outside the array. */
    int get (int index) const noexcept { return values[index]; }

    /** Replaces an element; an index at or past the end appends, a negative one does nothing.
        Leaves the set flag as it is. */
    void set (int index, int value);

    int size() const noexcept { return values.size(); }

    /** The elements joined with ", ". */
    juce::String toString() const;

    /** Tokens that are empty or integers (a "," may follow, as toString writes them). */
    static bool understands (const juce::String& styleText);

    bool operator== (const LayoutIntArray& other) const noexcept { return values == other.values; }
    bool operator!= (const LayoutIntArray& other) const noexcept { return ! operator== (other); }

private:
    juce::Array<int> values;
};

} // namespace maquillage
