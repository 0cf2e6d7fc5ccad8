/*
 * Reads style classes from XML elements and resolves their inheritance within the class map.
 */
#include "maquillage/layout/StyleClass.h"

namespace maquillage
{

void StyleClass::setProperties (const juce::XmlElement& element)
{
    name = element.getTagName();

    for (int i = 0; i < element.getNumAttributes(); ++i)
        style.setProperty (element.getAttributeName (i), element.getAttributeValue (i));
}

void applyClassInheritance (StyleClassMap& classMap, const juce::StringArray& namesInDefinitionOrder)
{
    for (const auto& name : namesInDefinitionOrder)
    {
        // Names missing from the map and classes without parents are left as they are.
        const auto found = classMap.find (name.hashCode64());

        if (found == classMap.end() || ! found->second.style.inheritFrom.isSet())
            continue;

        LayoutComponentStyle resolved;
        resolved.applyClassNames (found->second.style.inheritFrom.getValue(), classMap, true);
        // Merged after the parents, so the class's own properties win over inherited ones.
        resolved.mergeFrom (found->second.style, {});
        found->second.style = resolved;
    }
}

} // namespace maquillage
