/*
 * Cuts an image into up to nine pieces and draws them into a cache of the target size, which paint
 * then copies to the screen. The setters only record a change and mark the cache stale; the work
 * waits for the next paint. The same stretch positions and extra lengths also drive the mapping
 * from target pixels back to image pixels.
 */
#include "base/vice/SlicedImage.h"

namespace vice
{

void SlicedImage::setImage (const juce::Image& newImage, int newStretchRow, int newStretchColumn, bool privateCopy)
{
    // Images compare by the pixel data they share, not by content, so setting the same one again
    // keeps the target size and the cache.
    if (newImage != image)
    {
        image = privateCopy && newImage.getReferenceCount() > 1 ? newImage.createCopy() : newImage;
        targetWidth = image.getWidth();
        targetHeight = image.getHeight();
        stale = true;
    }

    if (! image.isValid())
        newStretchRow = newStretchColumn = -1;

    setStretchPositions (newStretchRow, newStretchColumn);
}

void SlicedImage::setSize (int width, int height)
{
    if (width == targetWidth && height == targetHeight)
        return;

    targetWidth = width;
    targetHeight = height;
    stale = true;
}

void SlicedImage::setStretchPositions (int row, int column)
{
    if (row == stretchRow && column == stretchColumn)
        return;

    stretchRow = row;
    stretchColumn = column;
    stale = true;
}

int SlicedImage::getImageWidth() const noexcept  { return image.isValid() ? image.getWidth() : 0; }
int SlicedImage::getImageHeight() const noexcept { return image.isValid() ? image.getHeight() : 0; }

// With stretch 10 and extra 5, target 9 gives 9, targets 10 to 14 give 10, and 15 gives 10 once
// more, since the original pixel follows its repeats. A negative extra counts as 0.
int SlicedImage::sourceOf (int target, int stretch, int extra) noexcept
{
    if (stretch < 0 || target < stretch)
        return target;

    if (target < stretch + std::max (0, extra))
        return stretch;

    return target - std::max (0, extra);
}

int SlicedImage::getSourceX (int targetColumn) const noexcept { return sourceOf (targetColumn, stretchColumn, getExtraWidth()); }
int SlicedImage::getSourceY (int targetRow) const noexcept    { return sourceOf (targetRow, stretchRow, getExtraHeight()); }

std::vector<SlicedImage::Segment> SlicedImage::segmentsOf (int stretch, int imageLength, int extra, int targetLength)
{
    // A stretch position beyond the image would read pixels it does not have.
    if (stretch < 0 || stretch >= imageLength)
        return { { imageLength, imageLength, targetLength, targetLength } };

    // An image length of 30 with stretch 10 and target 50 gives parts of 10, 20 and 20 pixels. The
    // middle part reads one pixel but advances the source by 0, so the last part starts with that
    // pixel again. With no extra length the middle part is empty and nothing is drawn for it.
    return { { stretch, stretch, stretch, stretch },
             { extra > 0 ? 1 : 0, 0, extra, extra },
             { imageLength - stretch, imageLength - stretch, imageLength - stretch, imageLength - stretch } };
}

void SlicedImage::drawPiece (juce::Graphics& g, const juce::Image& source, juce::Rectangle<int> from, juce::Rectangle<int> to)
{
    const auto draw = [&] (juce::Rectangle<int> f, juce::Rectangle<int> t)
    {
        g.drawImage (source, t.getX(), t.getY(), t.getWidth(), t.getHeight(),
                     f.getX(), f.getY(), f.getWidth(), f.getHeight(), false);
    };

    const bool wider = to.getWidth() > from.getWidth(), taller = to.getHeight() > from.getHeight();

    if (from.getWidth() == to.getWidth() && from.getHeight() == to.getHeight())
    {
        draw (from, to);
    }
    else if (wider && taller)
    {
        // Growing both ways scales the piece; where the stretch row and column cross, that is a
        // single pixel filling the area.
        draw (from, to);
    }
    else if (wider || taller)
    {
        // Tiled along the axis that grows, the last tile cut to fit.
        const auto step = wider ? from.getWidth() : from.getHeight();
        const auto length = wider ? to.getWidth() : to.getHeight();

        // A 10 pixel source over 25 pixels gives tiles of 10, 10 and 5. An empty source has step
        // 0, which would loop for ever without the first test.
        for (int offset = 0; step > 0 && offset < length; offset += step)
        {
            const auto part = std::min (step, length - offset);

            if (wider)
                draw (from.withWidth (part), { to.getX() + offset, to.getY(), part, to.getHeight() });
            else
                draw (from.withHeight (part), { to.getX(), to.getY() + offset, to.getWidth(), part });
        }
    }
}

void SlicedImage::render (juce::Graphics& g, const juce::AffineTransform& transform)
{
    lastTransform = transform;

    if (getImageWidth() == 0 || getImageHeight() == 0)
        return;

    // Only the translation is used, rounded to whole pixels so that the pieces stay on the pixel
    // grid.
    const auto shiftX = juce::roundToInt (transform.getTranslationX());
    const auto shiftY = juce::roundToInt (transform.getTranslationY());
    const auto columns = segmentsOf (stretchColumn, image.getWidth(), getExtraWidth(), targetWidth);
    const auto rows = segmentsOf (stretchRow, image.getHeight(), getExtraHeight(), targetHeight);

    g.saveState();
    g.setOpacity (1.0f);
    // Nearest pixels: a stretched row or column keeps its exact colours up to the piece's edges.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    int sourceY = 0, targetY = 0;

    for (const auto& row : rows)
    {
        int sourceX = 0, targetX = 0;

        for (const auto& column : columns)
        {
            const bool madeX = column.sourceLength > 0 || column.targetLength > 0;
            const bool madeY = row.sourceLength > 0 || row.targetLength > 0;

            if (madeX && madeY)
            {
                drawPiece (g, image, { sourceX, sourceY, column.sourceLength, row.sourceLength },
                           { targetX + shiftX, targetY + shiftY, column.targetLength, row.targetLength });
                sourceX += column.sourceAdvance;
                targetX += column.targetAdvance;
            }
        }

        sourceY += row.sourceAdvance;
        targetY += row.targetAdvance;
    }

    g.restoreState();

    if (tint.getAlpha() != 0)
    {
        // The tint covers the whole clip area, not just the image's opaque pixels. The default
        // colour has alpha 0 and adds nothing.
        g.setColour (tint);
        g.fillRect (g.getClipBounds());
    }
}

void SlicedImage::paint (juce::Graphics& g, const juce::AffineTransform& transform)
{
    if (! image.isValid())
        return;

    const bool visible = opacity > 0.0f;

    // The owner writes tint and opacity directly, so their changes are found only by comparing
    // with the last paint.
    if (transform != lastTransform || tint != lastTint || visible != lastVisible)
        stale = true;

    lastTint = tint;
    lastVisible = visible;

    // A cache of the wrong size is dropped. One of the right size is reused but cleared first, or
    // translucent pixels would build up over the old rendering.
    if (cache.isValid() && (cache.getWidth() != targetWidth || cache.getHeight() != targetHeight))
        cache = {};
    else if (cache.isValid() && stale)
        cache.clear (cache.getBounds());

    if (! cache.isValid() && targetWidth > 0 && targetHeight > 0)
    {
        cache = juce::Image (juce::Image::ARGB, targetWidth, targetHeight, true);
        stale = true;
    }

    if (! cache.isValid())
        return;

    if (stale)
    {
        // This Graphics object ends with the block, before the cache is drawn itself.
        juce::Graphics cacheGraphics (cache);
        render (cacheGraphics, transform);
    }

    g.drawImageAt (cache, 0, 0);
    stale = false;
}

std::unique_ptr<SlicedImage> SlicedImage::clone() const
{
    auto copy = std::make_unique<SlicedImage>();
    copy->opacity = opacity;
    copy->tint = tint;

    if (image.isValid())
    {
        // The image cache keeps its own reference; a clone must not draw into shared pixels.
        copy->setImage (image, stretchRow, stretchColumn, image.getReferenceCount() > 1);
        // Must follow setImage, which resets the target to the image's own size.
        copy->setSize (targetWidth, targetHeight);
    }

    return copy;
}

} // namespace vice
