#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** A style flag: "true", "false" or a key-press condition ("!" before it negates), read once when
    the text is read. A trailing "!" forces the flag: a forced flag answers the value read with
    it and is not replaced by an unforced one when styles merge. */
class LayoutBool : public LayoutSettableProperty, private LiveInstanceCount<LayoutBool>
{
public:
    explicit LayoutBool (bool initialValue = false) noexcept : value (initialValue) {}

    LayoutBool& operator= (const juce::String& styleText);

    bool getValue() const noexcept { return forced ? forcedValue : value; }
    void setValue (bool newValue) noexcept;
    bool isForced() const noexcept { return forced; }

    /** Takes the other flag unless this one is forced and the other is not; marks this one set. */
    void mergeFrom (const LayoutBool& other) noexcept;

    /** "true" or "false", followed by "!" when forced. */
    juce::String toString() const;

    static bool understands (const juce::String& styleText);

    bool operator== (const LayoutBool& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutBool& other) const noexcept { return ! operator== (other); }

private:
    bool value = false;
    bool forced = false;
    bool forcedValue = false;
};

} // namespace maquillage
