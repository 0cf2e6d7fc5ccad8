/*
 * Gives components in a tree a name, an orientation, a layout mode and an inheritable style.
 * Surface::of finds a component's surface or makes one, and getStyle climbs the parents until it
 * meets a surface with its own style. Orientation and style changes are stored first, then passed
 * to the surface's hooks, and the listeners hear last. A layout mode change only lays out and
 * repaints.
 */
#include "lube/ui/Surface.h"

#include "base/vice/ComponentUtilities.h"
#include "lube/ui/ComponentSurface.h"

namespace lube
{

namespace surface_detail
{
    // Counts up only, so a fallback name is not reused after its surface is gone; the first is
    // surface0.
    int surfacesMade = 0;

    using StyleNotification = core::UnaryNotification<Surface, SurfaceListener, const Style&,
                                                      &SurfaceListener::surfaceStyleChanged>;
    using OrientationNotification = core::UnaryNotification<Surface, SurfaceListener, Orientation,
                                                            &SurfaceListener::surfaceOrientationChanged>;

    /** Children before their parent, in child order. */
    void tellStyleChanged (juce::Component& component)
    {
        // Plain components are descended into as well, so a surface below one still hears the
        // change. Descendants with a style of their own are told too, though their getStyle result
        // stays the same.
        for (int i = 0; i < component.getNumChildComponents(); ++i)
            tellStyleChanged (*component.getChildComponent (i));

        if (auto* surface = dynamic_cast<Surface*> (&component))
            surface->styleChanged();
    }
} // namespace surface_detail

Surface::Surface()
    : fallbackName ("surface" + juce::String (surface_detail::surfacesMade++))
{}

Surface::~Surface() = default;

Surface* Surface::find (juce::Component& component)
{
    if (auto* surface = dynamic_cast<Surface*> (&component))
        return surface;

    // The cast gives null both for no handle and for a handle of another kind; Surface::of tells
    // the two apart.
    return dynamic_cast<ComponentSurface*> (CustomHandle::get (component));
}

Surface* Surface::of (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    if (auto* surface = find (*component))
        return surface;

    if (CustomHandle::get (*component) != nullptr)
        return nullptr;

    // The caller must not delete the result, since it lives as long as the component.
    return new ComponentSurface (*component);
}

void Surface::setOrientation (Orientation newOrientation)
{
    if (newOrientation == orientation)
        return;

    // Stored before the hook runs, so a layout done inside orientationChanged already reads the
    // new orientation.
    orientation = newOrientation;
    orientationChanged (orientation);
    notifyOrientation();
}

void Surface::rotate()
{
    // Sets the field directly, so a subclass that overrides setOrientation is not called for a
    // rotation.
    orientation = orientation.next();
    orientationChanged (orientation);
    notifyOrientation();
}

void Surface::setLayoutMode (LayoutMode newMode)
{
    if (newMode == layoutMode)
        return;

    layoutMode = newMode;
    getComponent().resized();
    getComponent().repaint();
}

void Surface::paintSurface (juce::Graphics&, const Style&) {}

void Surface::orientationChanged (Orientation)
{
    getComponent().resized();
}

Surface* Surface::getParentSurface()
{
    // May create a ComponentSurface for a parent that had none.
    return of (getComponent().getParentComponent());
}

void Surface::addSurface (Surface& other)
{
    getComponent().addAndMakeVisible (other.getComponent());
}

void Surface::removeSurface (Surface& other)
{
    getComponent().removeChildComponent (&other.getComponent());
}

juce::Rectangle<int> Surface::getContentBounds()
{
    return getComponent().getLocalBounds();
}

const Style& Surface::getStyle()
{
    // The reference can point into this surface's or an ancestor's own style, so it must not be
    // kept past clearStyle or the end of that surface.
    if (ownStyle.isNotNull())
        return *ownStyle;

    // Ancestors without a surface yet have no style of their own: no need to make them one.
    for (auto* parent = getComponent().getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* surface = find (*parent); surface != nullptr && surface->ownStyle.isNotNull())
            return *surface->ownStyle;

    return Style::getFallbackStyle();
}

void Surface::setStyle (const Style& style)
{
    // The own copy starts as the style in force, so the comparison below is with what was visible
    // until now. Setting a style equal to the inherited one tells nobody, yet from then on the
    // surface no longer follows its ancestors.
    if (ownStyle.isNull())
        ownStyle = core::Owned<Style> (new Style (getStyle()));

    if (! ownStyle->assignIfChanged (style))
        return;

    // The new style is already in place, so getStyle called from styleChanged returns it.
    surface_detail::tellStyleChanged (getComponent());
    getComponent().repaint();
    notifyStyle (style);
}

void Surface::clearStyle()
{
    ownStyle = {};
    getComponent().repaint();
    // Looked up after the drop, so the listeners receive the inherited or fallback style.
    notifyStyle (getStyle());
}

void Surface::paintDefault (juce::Graphics& g, const Style& style)
{
    style.drawText (g, getContentBounds(), getSurfaceName());
    g.setColour (style.getColour());
    g.drawRect (getContentBounds(), 1);
}

juce::String Surface::getName()
{
    return getSurfaceName();
}

juce::String Surface::getDescription()
{
    return getSurfaceName() + "'s description";
}

void Surface::paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, int)
{
    // The state has no effect on the picture.
    vice::paintComponentSnapshot (getComponent(), g, area.toFloat(), juce::RectanglePlacement::centred);
}

void Surface::notifyOrientation()
{
    surface_detail::OrientationNotification notification (orientation);
    notifier.notify (this, notification);
}

void Surface::notifyStyle (const Style& style)
{
    surface_detail::StyleNotification notification (style);
    notifier.notify (this, notification);
}

} // namespace lube
