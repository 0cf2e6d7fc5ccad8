#pragma once

#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/OpaqueImageCore.h"
#include "maquillage/layout/SliceDrawer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

namespace maquillage
{

class SkinSource;

/** Paints the background of a skin widget into (0, 0, width, height): a colour or gradient per
    state, an image or vector drawable per state (stretched, placed, sliced or tiled), an overlay
    colour on top. The widget hands it the element's style, its size and its states. Message
    thread only. */
class BackgroundPainter : private LiveInstanceCount<BackgroundPainter>
{
public:
    enum State
    {
        normal = 0,
        activeState = 1,
        over = 2,
        activeOver = 3
    };

    static constexpr int centred = juce::RectanglePlacement::centred;
    static constexpr int centredUnscaled = juce::RectanglePlacement::doNotResize | centred;
    static constexpr int leftTopUnscaled = juce::RectanglePlacement::doNotResize | juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop;

    /** Drawables tiled over a background are limited to this many tiles; a smaller tile is drawn
        once, placed in the whole rectangle. */
    static constexpr int maxTiles = 4096;

    BackgroundPainter() = default;
    virtual ~BackgroundPainter() = default;

    /** Takes the background properties of the style (colours, gradient, overlay, images, map,
        repeat, alignment, stretching). */
    virtual void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool);

    /** The pictures per state; paths ending in "svg" or holding "?" are loaded as drawables. Without
        a skin source, or with four empty paths, every picture goes. */
    virtual void setImagePaths (const juce::String& normalPath, const juce::String& activePath, SkinSource* skinSource,
                                const juce::String& overPath, const juce::String& activeOverPath);

    void setSize (int newWidth, int newHeight);
    void setActive (bool shouldBeActive);
    void setMouseOver (bool isOver) noexcept { mouseOver = isOver; }
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    void setOpacity (float newOpacity) noexcept { opacity = newOpacity; }
    bool isActive() const noexcept { return active; }
    bool isMouseOver() const noexcept { return mouseOver; }
    bool isEnabled() const noexcept { return enabled; }

    /** True when the state's background colour is fully opaque (gradients are not considered). */
    bool isOpaque() const;

    /** Width over height of the state's drawable (when it is a composite) or image; 0 without. */
    double getAspectRatio() const;

    /** Colour expressions set by scripts. */
    void setBackgroundColour (const juce::String& colourText);
    void setBackgroundColourActive (const juce::String& colourText);
    void setOverlayColour (const juce::String& colourText);
    void setOverlayColourActive (const juce::String& colourText);

    /** Loads the path as the normal image; without a skin source removes the pictures. True when
        something changed. */
    bool setImage (const juce::String& path, SkinSource* skinSource);
    void setImages (const juce::Image& normalImage, const juce::Image& activeImage, const juce::Image& overImage, const juce::Image& activeOverImage);
    void setImages (const juce::Image& normalImage, const juce::Image& activeImage, const juce::Image& overImage, const juce::Image& activeOverImage,
                    int newPlacement);
    bool setNormalImage (const juce::Image& image);
    void setPlacement (int newPlacement) noexcept { placement = newPlacement; }
    int getPlacement() const noexcept { return placement; }
    void setSliceMap (const LayoutIntArray& map);
    bool isSliced() const noexcept { return sliceMode; }

    /** Takes ownership; a drawable's "slice-map" property (on the normal one) becomes the map. True
        when any drawable changed. */
    bool setDrawables (std::unique_ptr<juce::Drawable> normalDrawable, std::unique_ptr<juce::Drawable> activeDrawable,
                       std::unique_ptr<juce::Drawable> overDrawable, std::unique_ptr<juce::Drawable> activeOverDrawable);

    void setClipPath (const juce::Path& path);
    void setTransform (const juce::AffineTransform& newTransform);

    bool setChromaKeyEnabled (bool shouldBeEnabled);
    bool setChromaKeyColour (juce::Colour colour);
    bool setChromaKeyThreshold (int index, float value);
    juce::Colour getChromaKeyColour() const noexcept { return chromaKeyColour; }

    /** The painted state: active-over, active, over or normal. */
    State getState() const noexcept;

    /** The displayed image and drawable of the current state, with the fall-backs to other states. */
    const juce::Image& getStateImage() const;
    const juce::Drawable* getStateDrawable() const;

    /** The drawable of a state and the content rectangle read from it. */
    juce::Rectangle<int> getContentRectangle (State state) const { return drawables[(size_t) state].content; }

    void paint (juce::Graphics& g) const;

    /** The alpha a chroma key gives a pixel: 0 near the key colour, 1 far from it. */
    static float chromaKeyFactor (juce::Colour pixel, juce::Colour key, float threshold0, float threshold1);

protected:
    void updateGradient();

    SliceDrawer sliceDrawer;
    int width = 0, height = 0;
    LayoutColor backgroundColour, backgroundColourActive, backgroundColourOver, backgroundColourActiveOver;
    LayoutColor gradientColour, gradientColourActive;
    LayoutBool gradientIsRadial;
    LayoutColor overlayColour, overlayColourActive;
    LayoutRepeatType repeat;
    juce::ColourGradient gradient;
    float opacity = 1.0f;
    bool active = false, mouseOver = false, sliceMode = false, enabled = true;

private:
    struct StateImage
    {
        juce::Image loaded, displayed;
        OpaqueImageCore displayedCore;
    };

    struct StateDrawable
    {
        std::unique_ptr<juce::Drawable> drawable;
        juce::Rectangle<int> content;
    };

    void updateDisplayedImages();
    const StateImage& shownImage() const;
    /** Whether the picture lands one to one on the painter's pixels, unfaded. */
    bool drawsUnscaled (const juce::Image& image) const;

    /** The state whose picture shows, given which states have one. */
    template <typename HasPicture>
    State shownState (HasPicture hasPicture) const;
    juce::Image keyed (const juce::Image& image) const;
    std::optional<juce::Colour> fillColourOrGradient (juce::Graphics& g) const;
    void paintFill (juce::Graphics& g) const;
    void paintImage (juce::Graphics& g) const;
    void paintDrawable (juce::Graphics& g) const;
    void paintOverlay (juce::Graphics& g) const;
    /** The content rectangle stored with a drawable this painter holds. */
    juce::Rectangle<int> contentOf (const juce::Drawable* drawable) const;

    std::array<StateImage, 4> images;
    std::array<StateDrawable, 4> drawables;
    std::array<juce::String, 4> imagePaths;
    int placement = centred;
    bool clipToPath = false;
    juce::Path clipPath;
    juce::String imagePath;
    std::optional<juce::AffineTransform> transform;
    bool chromaKeyEnabled = false;
    juce::Colour chromaKeyColour;
    std::array<float, 2> chromaKeyThresholds { 0.0f, 0.0f };
};

} // namespace maquillage
