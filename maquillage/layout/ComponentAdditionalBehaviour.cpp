/*
 * Passes one key and value, as a map that ignores key case, to applyTemplateArguments and returns
 * its result.
 */
#include "maquillage/layout/ComponentAdditionalBehaviour.h"

namespace maquillage
{

bool ComponentAdditionalBehaviour::applyTemplateArgument (const juce::String& key, const juce::String& value)
{
    juce::StringPairArray values (true);
    values.set (key, value);
    return applyTemplateArguments (values);
}

} // namespace maquillage
