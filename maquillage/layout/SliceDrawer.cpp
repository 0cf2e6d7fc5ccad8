/*
 * Cuts a picture into 25 source pieces and maps each onto a destination rectangle, so the edges
 * keep their size while the bands between them stretch. setSliceMap stores the pieces that both
 * draw methods read, so it has to run first; until then the pieces are empty and nothing is drawn.
 * Images go from pieceSizes straight to layOut, while drawables pass through shrinkFixedPieces on
 * the way.
 */
#include "maquillage/layout/SliceDrawer.h"

#include <cmath>

namespace maquillage
{

namespace SliceDrawerHelpers
{

constexpr int sides = SliceDrawer::piecesPerSide;
constexpr int fixedBands[] = { 0, 2, 4 };

constexpr size_t indexOf (int row, int column) noexcept
{
    return (size_t) (row * sides + column);
}

constexpr bool isFixed (int band) noexcept
{
    return band % 2 == 0;
}

/** The six band edges along one side: 0, the four cuts kept in order inside the picture, the size. */
std::array<int, sides + 1> bandEdges (const LayoutIntArray& map, int firstCut, int size)
{
    std::array<int, sides + 1> edges {};
    // A negative size would turn the limits below upside down, with the upper one under 0.
    size = juce::jmax (0, size);
    edges[sides] = size;

    // Each cut is held between the edge before it and the size: cuts 10, 5, 90, 120 in a size of
    // 100 give the edges 0, 10, 10, 90, 100, 100, so the second and the last band are empty.
    for (int i = 1; i < sides; ++i)
        edges[(size_t) i] = juce::jlimit (edges[(size_t) i - 1], size, map.get (firstCut + i - 1));

    return edges;
}

/** Shrinks every fixed piece by the factor along one axis; the last fixed piece of each fixed band
    takes exactly what the other two leave of the target, so the band fits. */
void shrink (SliceDrawer::Sizes& sizes, const SliceDrawer::Sizes& source, double factor, int target, bool alongX)
{
    for (auto band : fixedBands)
    {
        // Counts what this band has handed out so far, so that rounding cannot make the three
        // pieces miss the target: 5, 5, 5 shrunk to 10 become 3, 3 and 10 - 6 = 4.
        int used = 0;

        for (auto across : fixedBands)
        {
            const auto index = alongX ? indexOf (band, across) : indexOf (across, band);
            const auto original = source[index];
            auto& size = sizes[index];

            // An empty piece has no proportion to keep, and a zero height would be a division by
            // zero below.
            if (original.x <= 0 || original.y <= 0)
            {
                size = {};
                continue;
            }

            // The ratio comes from the uncut piece, not from the current size, so its rounding
            // error does not grow over several rounds.
            const double ratio = (double) original.x / (double) original.y;
            const int along = across == 4 ? target - used : (int) std::lround ((alongX ? size.x : size.y) * factor);
            const int other = (int) std::lround (alongX ? along / ratio : along * ratio);
            size = alongX ? juce::Point<int> (along, other) : juce::Point<int> (other, along);
            used += along;
        }
    }
}

} // namespace SliceDrawerHelpers

void SliceDrawer::setSliceMap (const LayoutIntArray& newMap, int referenceWidth, int referenceHeight)
{
    using namespace SliceDrawerHelpers;

    map = newMap;
    const auto columns = bandEdges (map, 0, referenceWidth);
    // Entries 0 to 3 of the map cut the columns, entries 4 to 7 the rows.
    const auto rows = bandEdges (map, 4, referenceHeight);

    for (int row = 0; row < sides; ++row)
        for (int column = 0; column < sides; ++column)
            pieces[indexOf (row, column)] = juce::Rectangle<int>::leftTopRightBottom (columns[(size_t) column], rows[(size_t) row],
                                                                                      columns[(size_t) column + 1], rows[(size_t) row + 1]);
}

SliceDrawer::Sizes SliceDrawer::pieceSizes() const
{
    Sizes sizes;

    for (size_t i = 0; i < sizes.size(); ++i)
        sizes[i] = { pieces[i].getWidth(), pieces[i].getHeight() };

    return sizes;
}

std::array<juce::Rectangle<int>, SliceDrawer::piecesPerSide * SliceDrawer::piecesPerSide> SliceDrawer::layOut (const Sizes& sizes, int width, int height)
{
    using namespace SliceDrawerHelpers;

    // 64-bit: sizes come from skin files and may be anything an int holds.
    const juce::int64 w0 = sizes[indexOf (0, 0)].x, w2 = sizes[indexOf (0, 2)].x, w4 = sizes[indexOf (0, 4)].x;
    // The width of a fixed column is read from row 0 and the height of a fixed row from column 0,
    // the same pieces that shrinkFixedPieces measures.
    const juce::int64 h0 = sizes[indexOf (0, 0)].y, h2 = sizes[indexOf (2, 0)].y, h4 = sizes[indexOf (4, 0)].y;

    // The centre column sits at the centre of the whole width; the centre row halfway between the
    // fixed top and bottom rows.
    const auto s1 = (juce::int64) ((double) width * 0.5 - (double) w0 - (double) w2 * 0.5);
    // Takes what is left, so the five widths add up to the full width. With fixed columns of 10,
    // 20 and 30 in a width of 100, s1 is 50 - 10 - 10 = 30 and s3 is 10. Both turn negative when
    // the fixed columns do not fit, and the draw methods then skip those pieces as empty.
    const auto s3 = width - w4 - w2 - w0 - s1;
    const auto rest = height - h0 - h4 - h2;
    const auto t1 = (juce::int64) ((double) rest * 0.5);
    // An odd remainder goes to the lower band: 25 splits into 12 and 13.
    const auto t3 = rest - t1;

    const juce::int64 columnX[] = { 0, w0, w0 + s1, w0 + s1 + w2, width - w4 };
    const juce::int64 columnWidth[] = { w0, s1, w2, s3, w4 };
    const juce::int64 rowY[] = { 0, h0, h0 + t1, h0 + t1 + h2, height - h4 };
    const juce::int64 rowHeight[] = { h0, t1, h2, t3, h4 };

    // Limits the value before narrowing, because a 64-bit sum need not fit an int.
    const auto toInt = [] (juce::int64 v) { return (int) juce::jlimit<juce::int64> (-(1 << 30), 1 << 30, v); };

    std::array<juce::Rectangle<int>, sides * sides> destinations;

    for (int row = 0; row < sides; ++row)
    {
        for (int column = 0; column < sides; ++column)
        {
            const auto size = sizes[indexOf (row, column)];
            // A fixed piece uses its own size rather than its band's, since pieces of one band can
            // differ after shrinking.
            const auto w = isFixed (column) ? size.x : toInt (columnWidth[column]);
            const auto h = isFixed (row) ? size.y : toInt (rowHeight[row]);
            destinations[indexOf (row, column)] = { toInt (columnX[column]), toInt (rowY[row]), w, h };
        }
    }

    return destinations;
}

void SliceDrawer::drawImage (juce::Graphics& g, const juce::Image& image, int width, int height) const
{
    const auto destinations = layOut (pieceSizes(), width, height);

    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto& source = pieces[i];
        const auto& destination = destinations[i];

        // Skips pieces of zero width or height, which come from cuts that coincide, and stretch
        // bands that have no room.
        if (! source.isEmpty() && ! destination.isEmpty())
            g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                         source.getX(), source.getY(), source.getWidth(), source.getHeight());
    }
}

SliceDrawer::Sizes SliceDrawer::shrinkFixedPieces (int width, int height) const
{
    using namespace SliceDrawerHelpers;

    const auto source = pieceSizes();
    auto sizes = source;

    // Rounding may push one axis over again after the other shrank; a few rounds settle it.
    for (int round = 0; round < 8; ++round)
    {
        // Added up in 64 bits, as three int sizes can overflow an int.
        const auto fixedWidth = (juce::int64) sizes[indexOf (0, 0)].x + sizes[indexOf (0, 2)].x + sizes[indexOf (0, 4)].x;
        const auto fixedHeight = (juce::int64) sizes[indexOf (0, 0)].y + sizes[indexOf (2, 0)].y + sizes[indexOf (4, 0)].y;

        // One axis is shrunk per round, and the other follows through the piece's ratio. Pieces of
        // 10 by 10 drawn into 20 by 15 get widths 7, 7, 6 in the first round; column 0 is then 21
        // high, so the second round brings it down to 15.
        if (fixedWidth > width)
            shrink (sizes, source, (double) width / (double) fixedWidth, width, true);
        else if (fixedHeight > height)
            shrink (sizes, source, (double) height / (double) fixedHeight, height, false);
        else
            break;
    }

    return sizes;
}

void SliceDrawer::drawDrawable (juce::Graphics& g, const juce::Drawable& drawable, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return;

    // Pieces are in the picture's own units, which start at its content area (or its bounds).
    const auto* composite = dynamic_cast<const juce::DrawableComposite*> (&drawable);
    const auto origin = composite != nullptr ? composite->getContentArea().getPosition() : drawable.getDrawableBounds().getPosition();
    const auto destinations = layOut (shrinkFixedPieces (width, height), width, height);

    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // Moves the piece from picture coordinates, which start at 0, to where the drawable's own
        // area starts.
        const auto source = pieces[i].toFloat() + origin;
        const auto& destination = destinations[i];

        if (source.isEmpty() || destination.isEmpty())
            continue;

        // Restores the clip after each piece; otherwise the clip regions would intersect and leave
        // nothing to draw after the first piece.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (destination);
        // Draws the whole drawable, transformed so that this piece's source lands on its
        // destination; the clip hides the rest.
        drawable.draw (g, 1.0f, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (source, destination.toFloat()));
    }
}

} // namespace maquillage
