#pragma once

#include "lube/ui/Surface.h"

namespace lube
{

/** A JUCE widget T that is its own surface. Its painting goes through paintSurface with the style in
    force, given the widget's look-and-feel; subclasses change what is drawn there. Message thread only. */
template <typename T>
class CustomSurface : public T, public virtual Surface
{
public:
    template <typename... Args>
    explicit CustomSurface (Args&&... args) : T (std::forward<Args> (args)...) {}

    // Both bases have these; on the widget they mean the component's.
    using T::getName;
    using T::getWidth;
    using T::getHeight;

    /** The component's name, or the fallback name when it has none. */
    juce::String getSurfaceName() override
    {
        return T::getName().isNotEmpty() ? T::getName() : getFallbackName();
    }

    juce::Component& getComponent() override { return *this; }

    /** The widget's own painting. */
    void paintSurface (juce::Graphics& g, const Style&) override { T::paint (g); }

    /** Lays the widget out again. */
    void orientationChanged (Orientation) override { this->resized(); }
    void styleChanged() override {}

    void paint (juce::Graphics& g) override
    {
        auto style = getStyle();
        style.setLookAndFeel (&T::getLookAndFeel());
        paintSurface (g, style);
    }
};

} // namespace lube
