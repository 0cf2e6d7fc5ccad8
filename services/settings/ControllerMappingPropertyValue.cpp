/*
 * Converts a controller mapping to and from one line of marked fields. Reading walks the text from
 * left to right: one helper takes a field up to the next marker, another moves past that marker,
 * and reading stops when nothing is left.
 */
#include "services/settings/ControllerMappingPropertyValue.h"

namespace settings
{

namespace controller_mapping_detail
{

// Gives the whole text when the marker is missing.
juce::String before (const juce::String& text, const char* marker)
{
    return text.upToFirstOccurrenceOf (marker, false, true);
}

// Gives an empty string when the marker is missing, which is what ends the reading in fromString.
juce::String after (const juce::String& text, const char* marker)
{
    return text.fromFirstOccurrenceOf (marker, false, true);
}

bool isOne (const juce::String& text)
{
    return text.getIntValue() == 1;
}

const char* flag (bool value)
{
    return value ? "1" : "0";
}

} // namespace controller_mapping_detail

ControllerMappingPropertyValue::ControllerMappingPropertyValue (const juce::String& in, const juce::String& out,
                                                                int id, bool useInput, bool useOutput, bool isForced)
    : inputName (in), outputName (out), controllerId (id), useIn (useInput), useOut (useOutput), forced (isForced)
{
}

void ControllerMappingPropertyValue::fromString (const juce::String& text)
{
    namespace detail = controller_mapping_detail;

    // Markers are found ignoring case; the containment tests below are exact.
    auto rest = detail::after (text, "in:");

    if (rest.isEmpty())
        return;

    // For "in:A out:B" the input is A and the rest becomes B. With no further marker, B is the
    // whole output name, and the flags and the id keep their values.
    inputName = detail::before (rest, " out:");
    rest = detail::after (rest, " out:");

    if (rest.isEmpty())
        return;

    outputName = detail::before (rest, " useIn:");
    rest = detail::after (rest, " useIn:");

    if (rest.isEmpty())
        return;

    useIn = detail::isOne (detail::before (rest, " useOut:"));
    rest = detail::after (rest, " useOut:");

    if (rest.isEmpty())
        return;

    // The older field is passed over: "1 14bits:0 controllerId:5" gives useOut from the 1 and
    // leaves "0 controllerId:5".
    if (rest.contains (" 14bits:"))
    {
        useOut = detail::isOne (detail::before (rest, " 14bits:"));
        rest = detail::after (rest, " 14bits:");
    }
    else
    {
        useOut = detail::isOne (detail::before (rest, rest.contains (" forced:") ? " forced:" : " controllerId:"));
    }

    if (rest.isEmpty())
        return;

    // In the newer form the rest still starts at the useOut digit, so the forced marker is there
    // to be found. If it is absent, forced becomes false.
    forced = rest.contains (" forced:1");
    rest = detail::after (rest, " controllerId:");

    if (rest.isNotEmpty())
        controllerId = rest.getIntValue();
}

juce::String ControllerMappingPropertyValue::toString() const
{
    namespace detail = controller_mapping_detail;

    return "in:" + inputName + " out:" + outputName + " useIn:" + detail::flag (useIn)
         + " useOut:" + detail::flag (useOut) + " forced:" + detail::flag (forced)
         + " controllerId:" + juce::String (controllerId);
}

} // namespace settings
