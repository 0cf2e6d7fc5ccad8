/*
 * Converts a list of texts to a single text and back. toString quotes only the elements that need
 * it, and fromString undoes this in one pass, gathering characters into an element until a
 * separator outside quotes ends it.
 */
#include "services/settings/StringArrayPropertyValue.h"

namespace settings
{

namespace string_array_detail
{

bool isSeparator (juce::juce_wchar c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

juce::String quoted (const juce::String& element)
{
    // Backslashes are doubled first; afterwards, the ones added before quotes would be doubled
    // too.
    return "\"" + element.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

bool needsQuotes (const juce::String& element)
{
    return element.isEmpty() || element.containsAnyOf (" \n\r\t\"");
}

} // namespace string_array_detail

void StringArrayPropertyValue::fromString (const juce::String& text)
{
    strings.clear();

    juce::String element;
    bool inQuotes = false, wasQuoted = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // At the end of the text *p is the terminating null, so a last backslash is kept as a
        // character.
        if (inQuotes && c == '\\' && (*p == '"' || *p == '\\'))
        {
            element += p.getAndAdvance();
        }
        else if (c == '"')
        {
            // Quotes may open inside an element: a"b c"d reads as the one element ab cd.
            inQuotes = ! inQuotes;
            wasQuoted = true;
        }
        else if (! inQuotes && string_array_detail::isSeparator (c))
        {
            strings.add (element);
            element.clear();
            wasQuoted = false;
        }
        else
        {
            element += c;
        }
    }

    // The last element has no separator after it: an empty one exists only when it was quoted.
    if (element.isNotEmpty() || wasQuoted)
        strings.add (element);
}

juce::String StringArrayPropertyValue::toString() const
{
    juce::StringArray parts;

    for (const auto& element : strings)
        parts.add (string_array_detail::needsQuotes (element) ? string_array_detail::quoted (element) : element);

    return parts.joinIntoString (" ");
}

} // namespace settings
