#include "services/settings/IntPairPropertyValue.h"

namespace settings
{

void IntPairPropertyValue::fromString (const juce::String& text)
{
    const auto hasComma = text.containsChar (',');
    first = hasComma ? text.upToFirstOccurrenceOf (",", false, false).getIntValue() : 0;
    second = hasComma ? text.fromFirstOccurrenceOf (",", false, false).getIntValue() : text.getIntValue();
}

juce::String IntPairPropertyValue::toString() const
{
    return juce::String (first) + "," + juce::String (second);
}

} // namespace settings
