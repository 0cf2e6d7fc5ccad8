#include "lube/ui/ComponentSurface.h"

namespace lube
{

ComponentSurface::ComponentSurface (juce::Component& c)
    : component (c)
{
    CustomHandle::set (component, this);
}

ComponentSurface::~ComponentSurface()
{
    if (CustomHandle::get (component) == this)
        CustomHandle::set (component, nullptr);

    if (ownsComponent)
        delete &component;
}

void ComponentSurface::componentBeingDeleted (juce::Component&)
{
    ownsComponent = false;
}

juce::String ComponentSurface::getSurfaceName()
{
    return component.getName().isNotEmpty() ? component.getName() : getFallbackName();
}

void ComponentSurface::paintSurface (juce::Graphics& g, const Style&)
{
    const juce::Graphics::ScopedSaveState saved (g);
    component.paint (g);
}

} // namespace lube
