#pragma once

#include "lube/ui/CustomHandle.h"
#include "lube/ui/Surface.h"

namespace lube
{

/** Makes any component a surface. It rides on the component as its custom handle: deleting the
    component deletes the surface; deleting the surface first deletes the component. */
class ComponentSurface : public CustomHandle, public Surface
{
public:
    /** Takes the component over and becomes its handle. */
    explicit ComponentSurface (juce::Component& component);

    /** Clears the handle, then deletes the component unless it is already going. */
    ~ComponentSurface() override;

    void componentBeingDeleted (juce::Component&) override;

    /** The component's name, or the fallback name when it has none. */
    juce::String getSurfaceName() override;
    juce::Component& getComponent() override { return component; }

    /** The component's own painting, in a saved graphics state. */
    void paintSurface (juce::Graphics& g, const Style& style) override;
    void styleChanged() override {}

private:
    bool ownsComponent = true;
    juce::Component& component;

    JUCE_LEAK_DETECTOR (ComponentSurface)
};

} // namespace lube
