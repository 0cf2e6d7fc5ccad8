#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Appends the keys of the complete {{key}} placeholders of the text, the inner key of a nested
    placeholder first and, among siblings, the last one first; an inner placeholder does not
    belong to the outer key ({{APP_friendlyDuration:{{duration}}}} gives duration, then
    APP_friendlyDuration:). Of a run of braces the last two open a placeholder; a "{{" that is never
    closed and a "}}" that closes nothing are plain text. Linear in the text. True when a key was
    found. */
bool extractPlaceholderKeys (const juce::String& text, juce::StringArray& keys);

/** The text is not empty and holds both "{{" and "}}". */
bool containsPlaceholderMarks (const juce::String& text);

/** The text with its placeholders filled in from the values: {{key}} by the value whose key is
    exactly key (letter case counts), and the function forms {{APP_friendlyDuration:...}},
    {{APP_friendlyNumber:...}}, {{APP_friendlyDate:...}}, {{APP_friendlyFilesize:...}},
    {{APP_isEmpty:...}} and {{APP_isNotEmpty:...}} by their display text when the value set holds
    the function's key, inner placeholders first. Values are inserted as they are and never read
    again for placeholders. A placeholder without a value stays as it was. */
juce::String expandAppFunctions (const juce::String& text, const juce::StringPairArray& values);

} // namespace maquillage
