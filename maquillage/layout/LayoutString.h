/*
 * Holds one text style value; assignment and setValue both end in markSet, while a constructor's
 * initial text leaves the value unmarked.
 */
#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** A text style value, stored as the skin wrote it. */
class LayoutString : public LayoutSettableProperty, private LiveInstanceCount<LayoutString>
{
public:
    explicit LayoutString (const juce::String& initialText = {}) : value (initialText) {}

    LayoutString& operator= (const juce::String& styleText)
    {
        setValue (styleText);
        return *this;
    }

    const juce::String& getValue() const noexcept { return value; }

    void setValue (const juce::String& newValue)
    {
        // No comparison with the old text: writing the current value again still marks it.
        value = newValue;
        markSet();
    }

    juce::String toString() const { return value; }

    static bool understands (const juce::String&) noexcept { return true; }

    // Compares the texts alone, so an initial text equals the same text set later.
    bool operator== (const LayoutString& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutString& other) const noexcept { return ! operator== (other); }

private:
    juce::String value;
};

} // namespace maquillage
