#pragma once

#include "maquillage/layout/LayoutIntArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace maquillage
{

/** Stretches a picture to any size without distorting its edges: a slice map of four horizontal
    and four vertical cuts splits it into 5 by 5 pieces whose columns and rows 0, 2 and 4 keep their
    size while columns and rows 1 and 3 absorb the rest. Message thread only. */
class SliceDrawer
{
public:
    static constexpr int piecesPerSide = 5;

    /** Copies the map (x1..x4, then y1..y4, in picture coordinates; missing entries read as 0) and
        cuts a picture of the reference size with it. Cuts out of order or outside the picture are
        moved to the nearest valid position, so no piece has a negative size. */
    void setSliceMap (const LayoutIntArray& newMap, int referenceWidth, int referenceHeight);

    const LayoutIntArray& getSliceMap() const noexcept { return map; }

    /** The source rectangle of a piece, row by row from the top. */
    juce::Rectangle<int> getPiece (int row, int column) const noexcept { return pieces[(size_t) (row * piecesPerSide + column)]; }

    /** Draws the image sliced into (0, 0, width, height); fixed pieces are never shrunk. */
    void drawImage (juce::Graphics& g, const juce::Image& image, int width, int height) const;

    /** Draws the drawable sliced into (0, 0, width, height) at full opacity; fixed pieces shrink
        proportionally when the destination is smaller than they are. */
    void drawDrawable (juce::Graphics& g, const juce::Drawable& drawable, int width, int height) const;

    /** Where each piece goes, given the (possibly shrunk) sizes of the pieces. */
    using Sizes = std::array<juce::Point<int>, piecesPerSide * piecesPerSide>;
    static std::array<juce::Rectangle<int>, piecesPerSide * piecesPerSide> layOut (const Sizes& sizes, int width, int height);

private:
    Sizes pieceSizes() const;
    Sizes shrinkFixedPieces (int width, int height) const;

    std::array<juce::Rectangle<int>, piecesPerSide * piecesPerSide> pieces {};
    LayoutIntArray map;
};

} // namespace maquillage
