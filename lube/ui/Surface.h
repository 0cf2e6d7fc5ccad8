#pragma once

#include "base/core/Notifier.h"
#include "base/core/Owned.h"
#include "lube/ui/Anchorable.h"
#include "lube/ui/LayoutMode.h"
#include "lube/ui/Orientation.h"
#include "lube/ui/Style.h"
#include "lube/ui/SurfaceListener.h"

namespace lube
{

/** One JUCE component in a tree of surfaces: it has a name, an orientation, a layout mode and an
    optional style of its own, which its descendants inherit. Editors and viewers are surfaces
    (CustomSurface); ComponentSurface makes any other component one. Message thread only. */
class Surface : public virtual Anchorable
{
public:
    Surface();
    ~Surface() override;

    /** The surface of a component: null for null, the component itself when it is a surface, else
        its ComponentSurface, made on first use (it then goes with the component). Null when the
        component carries a handle of another kind. */
    static Surface* of (juce::Component* component);

    virtual Orientation getOrientation() const { return orientation; }

    /** A different orientation is stored, handed to orientationChanged and notified. */
    virtual void setOrientation (Orientation newOrientation);

    /** Turns to the next orientation (0, 1, 2, 3, 0), then as setOrientation. */
    virtual void rotate();

    virtual LayoutMode getLayoutMode() const { return layoutMode; }

    /** A different mode is stored and the component laid out and repainted; nothing is notified. */
    virtual void setLayoutMode (LayoutMode newMode);

    virtual juce::String getSurfaceName() = 0;
    virtual juce::Component& getComponent() = 0;

    /** Draws the surface's content with the style; nothing by default. */
    virtual void paintSurface (juce::Graphics& g, const Style& style);

    /** Lays the component out again by default. */
    virtual void orientationChanged (Orientation newOrientation);

    /** The style in force changed. */
    virtual void styleChanged() = 0;

    int getWidth()  { return getComponent().getWidth(); }
    int getHeight() { return getComponent().getHeight(); }

    /** The surface of the component's parent, or null. */
    Surface* getParentSurface();

    /** Adds the other surface's component as a visible child on top; removes it. */
    void addSurface (Surface& other);
    void removeSurface (Surface& other);

    /** (0, 0, width, height). */
    juce::Rectangle<int> getContentBounds();

    /** The own style, else that of the nearest ancestor surface with one, else the default style. */
    const Style& getStyle();

    /** Gives the surface its own copy of the style. When that changes the style in force, every
        surface of the component tree below and including this one hears styleChanged (children
        first), the component is repainted and the listeners are notified. */
    void setStyle (const Style& style);

    /** Drops the own style, repaints and notifies the style now in force. */
    void clearStyle();

    /** The surface's name in the style, framed by a one-pixel rectangle in its colour. */
    void paintDefault (juce::Graphics& g, const Style& style);

    void addSurfaceListener (SurfaceListener* listener)    { notifier.addListener (listener); }
    void removeSurfaceListener (SurfaceListener* listener) { notifier.removeListener (listener); }

    juce::String getName() override;

    /** The name followed by "'s description". */
    juce::String getDescription() override;

    /** A snapshot of the component, fitted and centred in the area. */
    void paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, int state) override;

protected:
    /** "surface" and a number counted over all surfaces made in the process. */
    const juce::String& getFallbackName() const noexcept { return fallbackName; }

private:
    juce::String fallbackName;
    LayoutMode layoutMode;
    Orientation orientation;
    core::Owned<Style> ownStyle;
    core::Notifier<Surface, SurfaceListener> notifier;

    static Surface* find (juce::Component& component);
    void notifyOrientation();
    void notifyStyle (const Style& style);

    JUCE_LEAK_DETECTOR (Surface)
};

} // namespace lube
