#pragma once

#include <juce_core/juce_core.h>

/** Whole numbers typed into editor fields, read and combined without overflow. Any thread. */
namespace lube::field_numbers
{

/** The leading whole number of the text (after spaces, with an optional sign), as JUCE reads a
    field, but held at the 64-bit limits instead of wrapping; 0 when the text starts with no digit. */
juce::int64 readWholeNumber (const juce::String& text);

/** a × b held at the 64-bit limits. */
juce::int64 multiplySaturated (juce::int64 a, juce::int64 b);

} // namespace lube::field_numbers
