#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

#include <span>

namespace maquillage
{

/** A style value chosen by name from a fixed table: a known name sets its index, any other text
    sets 0; a value outside the table prints as the fallback name. */
class LayoutChoice : public LayoutSettableProperty
{
public:
    int getValue() const noexcept { return value; }
    void setValue (int newValue) noexcept;

    juce::String toString() const;

    bool operator== (const LayoutChoice& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutChoice& other) const noexcept { return ! operator== (other); }

protected:
    LayoutChoice (std::span<const char* const> names, const char* fallbackName, int initialValue) noexcept
        : names (names), fallbackName (fallbackName), value (initialValue)
    {
    }

    void read (const juce::String& styleText);
    static bool isName (std::span<const char* const> names, const juce::String& styleText);

private:
    std::span<const char* const> names;
    const char* fallbackName;
    int value;
};

} // namespace maquillage
