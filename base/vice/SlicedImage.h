#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Draws an image at any size without distorting its borders: one column and one row (the stretch
    positions) are repeated to fill the extra width and height, the rest is copied pixel for pixel.
    Without a stretch position the image is stretched, or tiled along an axis that only grows.
    The result is cached and drawn again only when something changed. Message thread only. */
class SlicedImage
{
public:
    SlicedImage() = default;

    /** Takes a different image (its pixels duplicated first when privateCopy is set and they are
        shared) at its own size; then the stretch positions, or -1 for both without an image. */
    void setImage (const juce::Image& newImage, int stretchRow, int stretchColumn, bool privateCopy);

    void setSize (int width, int height);
    void setStretchPositions (int row, int column);

    /** Written directly by the owner; a changed tint, or a change between zero and non-zero
        opacity, renders again at the next paint. */
    float opacity = 1.0f;
    juce::Colour tint;

    int getImageWidth() const noexcept;
    int getImageHeight() const noexcept;
    int getTargetWidth() const noexcept  { return image.isValid() ? targetWidth : 0; }
    int getTargetHeight() const noexcept { return image.isValid() ? targetHeight : 0; }
    int getExtraWidth() const noexcept   { return getTargetWidth() - getImageWidth(); }
    int getExtraHeight() const noexcept  { return getTargetHeight() - getImageHeight(); }
    int getStretchRow() const noexcept    { return stretchRow; }
    int getStretchColumn() const noexcept { return stretchColumn; }

    /** Draws the cached rendering at (0, 0), rendering it first when it is out of date. */
    void paint (juce::Graphics& g, const juce::AffineTransform& transform);

    /** Draws the pieces directly, shifted by the transform's translation. */
    void render (juce::Graphics& g, const juce::AffineTransform& transform);

    /** A copy with the same settings; an image from JUCE's image cache gets private pixels. */
    std::unique_ptr<SlicedImage> clone() const;

    /** The image column shown at the target column; getSourceY likewise for rows. */
    int getSourceX (int targetColumn) const noexcept;
    int getSourceY (int targetRow) const noexcept;

private:
    /** One of the up to three parts of an axis. */
    struct Segment
    {
        int sourceLength, sourceAdvance, targetLength, targetAdvance;
    };

    juce::Image image;
    int targetWidth = 0, targetHeight = 0;
    int stretchColumn = -1, stretchRow = -1;
    juce::Image cache;
    juce::Colour lastTint;
    bool lastVisible = false;
    bool stale = false;
    juce::AffineTransform lastTransform;

    static std::vector<Segment> segmentsOf (int stretch, int imageLength, int extra, int targetLength);
    static int sourceOf (int target, int stretch, int extra) noexcept;
    static void drawPiece (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> source, juce::Rectangle<int> target);

    JUCE_LEAK_DETECTOR (SlicedImage)
};

} // namespace vice
