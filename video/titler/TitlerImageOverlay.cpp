/*
 * Shows an image file as an overlay, sized and placed by TitlerLayout. The style lives in
 * variables shared by all overlays: the static store methods only write them, while the setters
 * also lay out the overlay they are called on, so another one takes a new style at its next
 * relayout. Nothing is placed until setViewportSize has brought a size above zero.
 */
#include "video/titler/TitlerImageOverlay.h"

#include "video/sources/BgraPicture.h"
#include "video/titler/TitlerLayout.h"

#include <cmath>

namespace video
{

namespace titler_image_overlay
{
// The style of every image overlay, kept while none exists. Render thread only.
float scale = 1.0f, opacity = 1.0f;
int justification = TitlerLayout::centred;

/** A value from outside: NaN and infinities keep what there was. */
void storeFinite (float& stored, double value)
{
    if (std::isfinite (value))
        stored = (float) value;
}
} // namespace titler_image_overlay

TitlerImageOverlay::TitlerImageOverlay() : TitlerOverlay ("TITLERIMAGE", "TITLERIMAGE_OVERLAY", 10) {}

void TitlerImageOverlay::storeScale (double value) { titler_image_overlay::storeFinite (titler_image_overlay::scale, value); }
void TitlerImageOverlay::storeOpacity (double value) { titler_image_overlay::storeFinite (titler_image_overlay::opacity, value); }
void TitlerImageOverlay::storeJustification (int flags) { titler_image_overlay::justification = flags; }
float TitlerImageOverlay::getScale() { return titler_image_overlay::scale; }
float TitlerImageOverlay::getOpacity() { return titler_image_overlay::opacity; }
int TitlerImageOverlay::getJustification() { return titler_image_overlay::justification; }

bool TitlerImageOverlay::loadImage (const std::string& path)
{
    takeOverlay();
    imagePath = path;
    const auto picture = BgraPicture::readNamedFile (path);
    if (picture.has_value())
    {
        // The longer side becomes 1: a 1600 × 800 picture gives 1 and 0.5, a 400 × 800 one 0.5 and
        // 1. If the file could not be read, the earlier proportions stay.
        const auto ratio = (float) picture->width / (float) picture->height;
        aspectWidth = ratio > 1.0f ? 1.0f : ratio;
        aspectHeight = ratio > 1.0f ? 1.0f / ratio : 1.0f;
    }
    showPicture ("titlerImage_", path, picture.has_value() ? &*picture : nullptr);
    // The new proportions change the panel's size, so it is placed again even though the output is
    // the same.
    relayout();
    return hasImage();
}

void TitlerImageOverlay::setScale (double value)
{
    storeScale (value);
    relayout();
}

void TitlerImageOverlay::setOpacity (double value)
{
    storeOpacity (value);
    relayout();
}

void TitlerImageOverlay::setJustification (int flags)
{
    storeJustification (flags);
    relayout();
}

void TitlerImageOverlay::setViewportSize (double, int width, int height)
{
    // Negative sizes count as 0. An unchanged size returns here, so this can be called every frame
    // without laying out again.
    if ((unsigned int) std::max (0, width) == viewportWidth && (unsigned int) std::max (0, height) == viewportHeight)
        return;
    viewportWidth = (unsigned int) std::max (0, width);
    viewportHeight = (unsigned int) std::max (0, height);
    relayout();
}

void TitlerImageOverlay::relayout()
{
    // A zero output size keeps the last placement.
    if (viewportWidth == 0 || viewportHeight == 0)
        return;
    // The class name is needed: a plain setOpacity would call this class's own, which calls
    // relayout again without end.
    TitlerOverlay::setOpacity (getOpacity());
    placePanel (TitlerLayout::imageSize (aspectWidth, aspectHeight, (float) viewportWidth, (float) viewportHeight, getScale()),
                getJustification());
}

} // namespace video
