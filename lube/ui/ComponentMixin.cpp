#include "lube/ui/ComponentMixin.h"

namespace lube
{

juce::Component* ComponentMixin::getComponent()
{
    if (component == nullptr)
        component = dynamic_cast<juce::Component*> (this);

    return component;
}

} // namespace lube
