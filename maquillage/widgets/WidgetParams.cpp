#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{

void forEachWidgetParam (const juce::XmlElement* element,
                         const std::function<void (const juce::String& name, const juce::String& value)>& function)
{
    if (element == nullptr)
        return;

    for (auto* param : element->getChildWithTagNameIterator ("param"))
        if (param->hasAttribute ("name") && param->hasAttribute ("value"))
            function (param->getStringAttribute ("name"), param->getStringAttribute ("value"));
}

} // namespace maquillage
