#pragma once

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** The largest band of rows of a picture whose pixels share one fully opaque column span, kept
    as an RGB copy. Drawing a picture at its own size and a whole-pixel position blends every
    pixel; copying the opaque band instead gives the same pixels for a fraction of the work, which
    matters for skins that repaint a grid of pictured buttons every frame. Pictures whose band is
    small, or that are too large to scan, get no core. Message thread only. */
class OpaqueImageCore
{
public:
    OpaqueImageCore() = default;
    explicit OpaqueImageCore (const juce::Image& image);

    bool isEmpty() const noexcept { return ! pixels.isValid(); }
    juce::Rectangle<int> getArea() const noexcept { return area; }

    /** Draws the picture at (0, 0) at its own size with the graphics' opacity: the core is copied
        and the rest blended, when the context maps pixels one to one; otherwise, or without a
        core, the whole picture is drawn as usual. */
    void draw (juce::Graphics& g, const juce::Image& image) const;

    /** Pictures larger than this are drawn whole: scanning them would cost more than it saves. */
    static constexpr int maximumPixels = 1 << 20;

private:
    juce::Rectangle<int> area;
    juce::Image pixels;
};

} // namespace maquillage
