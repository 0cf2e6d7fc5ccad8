#pragma once

#include "video/sources/BgraTexture.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

namespace Ogre
{
class Overlay;
class TextureUnitState;
}

namespace video
{

struct BgraPicture;
class TitlerSharedOverlay;

/** What the titler's image and text overlays have in common: a picture in a texture of its own,
    drawn with alpha blending on the panel of a shared overlay above every output, shown only while
    it is both wanted and has a picture. The render tree tells it the output size each frame and
    asks whether the output must be drawn again. Render thread only. */
class TitlerOverlay
{
public:
    virtual ~TitlerOverlay();

    /** Shows the overlay when wanted and there is a picture; hides it otherwise. Answers isShown. */
    bool setVisible (bool shouldBeVisible);
    bool isShown() const noexcept;
    bool isVisibleRequested() const noexcept { return visibleRequested; }
    /** Whether the output must be drawn again since the last call. */
    virtual bool consumeChanged();
    /** The panel's place on the output, relative (1 is the whole width or height). */
    juce::Rectangle<float> getPanelBounds() const noexcept { return panelBounds; }

protected:
    TitlerOverlay (std::string panelName, std::string overlayName, unsigned short zOrder);

    /** Lets go of the shared overlay and takes it again, with this object's visibility. */
    void takeOverlay();
    /** Replaces the picture (none: no picture, the overlay hides) under a name made unique from
        prefix + key. Answers whether there is a picture now. */
    bool showPicture (const std::string& prefix, const std::string& key, const BgraPicture* picture);
    /** The picture's opacity, 0 to 1. */
    void setOpacity (float alpha);
    /** Sizes the panel and places it by the justification. */
    void placePanel (juce::Point<float> size, int justification);
    bool hasPicture() const noexcept { return pictureShown; }
    Ogre::Overlay* getOverlay() const noexcept;

    unsigned int viewportWidth = 100, viewportHeight = 100;
    bool changed = true;

private:
    void applyVisibility();
    void forgetPicture();

    const std::string panelName, overlayName;
    const unsigned short zOrder;
    std::unique_ptr<TitlerSharedOverlay> shared;
    std::string materialName;
    BgraTexture texture;
    Ogre::TextureUnitState* unit = nullptr;
    bool visibleRequested = false, pictureShown = false;
    juce::Rectangle<float> panelBounds { 0.0f, 0.0f, 1.0f, 1.0f };

    TitlerOverlay (const TitlerOverlay&) = delete;
    TitlerOverlay& operator= (const TitlerOverlay&) = delete;
};

} // namespace video
