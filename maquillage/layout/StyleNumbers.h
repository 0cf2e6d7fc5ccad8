#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace maquillage
{

/** The largest size or count a style value may hold: skins are outside input, and a position of
    a billion percent would overflow the layout's arithmetic. */
constexpr int maxStyleMagnitude = 1000000;

/** The most elements a style array keeps, and the most colour functions one expression applies. */
constexpr int maxStyleRepeats = 1024;

/** Integer reading of a style text: leading white space skipped, an optional minus sign, decimal
    digits, anything after them ignored, 0 without a digit. Saturates at the limits of int64
    instead of overflowing. */
std::int64_t readStyleInt64 (const juce::String& text) noexcept;

/** readStyleInt64 limited to the range of int32. */
int readStyleInt (const juce::String& text) noexcept;

/** readStyleInt64 limited to plus or minus maxStyleMagnitude. */
int readStyleSize (const juce::String& text) noexcept;

/** True when the text is an optional minus sign and at least one decimal digit. */
bool isStyleInteger (const juce::String& text) noexcept;

/** The text trimmed, read entirely as a finite decimal number; nothing otherwise. */
std::optional<double> readStrictStyleDecimal (const juce::String& text);

/** Decimal reading in the toolkit's manner (leading number, rest ignored); nothing when the
    number is not finite. */
std::optional<double> readStyleDecimal (const juce::String& text);

/** The shortest decimal text that reads back as exactly this float. */
juce::String printStyleFloat (float value);

} // namespace maquillage
