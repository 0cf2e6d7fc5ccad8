#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace mapping
{

/** The number text forms of pins: read leniently from the start of a text (leading blanks skipped,
    reading stops at the first character that does not continue the number) and written in general
    notation with six significant digits, exact halves rounded to even. Independent of the locale. */
namespace pin_text
{

/** The integer at the start of the text, saturated to the 64-bit range; 0 when none is there. */
std::int64_t readInteger (const juce::String& text);

/** The integer at the start of the text clamped to the type's range, saturating instead of wrapping. */
template <typename T>
T readSaturated (const juce::String& text)
{
    const auto value = readInteger (text);
    return static_cast<T> (juce::jlimit<std::int64_t> (std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value));
}

/** The decimal number at the start of the text, 0 when none is there; nothing for a number too
    large for a double (1e999). One too small reads as the nearest double (1e-999 as 0). Words such
    as nan and inf are no number. */
std::optional<double> readDecimal (const juce::String& text);

juce::String write (double value);
juce::String write (float value);
juce::String write (std::int64_t value);

} // namespace pin_text

} // namespace mapping
