#pragma once

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** Reads a colour text: a base colour (AARRGGBB or RRGGBB hexadecimal, "0x" and eight digits,
    "#" with up to six digits, rgb(r, g, b) in integers or percentages, or a colour name) inside
    any number of colour functions such as darker(ff222529, 0.6), applied innermost first. Text
    that names no colour gives opaque white. Texts longer than maxColourExpressionLength and
    functions past maxStyleRepeats nesting are not read. */
juce::Colour parseColourExpression (const juce::String& text);

/** True when every part of the colour text is understood: a known base colour and a finite
    amount after a comma in every function. */
bool isWellFormedColourExpression (const juce::String& text);

constexpr int maxColourExpressionLength = 4096;

} // namespace maquillage
