#include "maquillage/layout/OpaqueImageCore.h"

#include <vector>

namespace maquillage
{

namespace
{

/** Opaque pixels counted along each row, for constant-time span checks. */
class OpaqueCounts
{
public:
    explicit OpaqueCounts (const juce::Image& image)
        : width (image.getWidth()), height (image.getHeight()), counts ((size_t) (width + 1) * (size_t) height, 0)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                at (x + 1, y) = at (x, y) + (data.getPixelColour (x, y).getAlpha() == 255 ? 1 : 0);
    }

    bool allOpaque (int y, int left, int right) const { return at (right, y) - at (left, y) == right - left; }

    /** The longest run of opaque pixels in the row, as [left, right). */
    juce::Range<int> longestRun (int y) const
    {
        juce::Range<int> best, run;

        for (int x = 0; x < width; ++x)
        {
            run = allOpaque (y, x, x + 1) ? juce::Range<int> (run.isEmpty() ? x : run.getStart(), x + 1) : juce::Range<int>();

            if (run.getLength() > best.getLength())
                best = run;
        }

        return best;
    }

    const int width, height;

private:
    int& at (int x, int y) { return counts[(size_t) y * (size_t) (width + 1) + (size_t) x]; }
    int at (int x, int y) const { return counts[(size_t) y * (size_t) (width + 1) + (size_t) x]; }

    std::vector<int> counts;
};

/** The largest rectangle whose rows all hold one row's longest opaque run. */
juce::Rectangle<int> largestOpaqueBand (const OpaqueCounts& counts)
{
    juce::Rectangle<int> best;
    juce::Range<int> previous;

    for (int seed = 0; seed < counts.height; ++seed)
    {
        const auto span = counts.longestRun (seed);

        // Rows sharing the run of the row before give the same band.
        if (span.isEmpty() || span == previous)
            continue;

        previous = span;
        auto top = seed, bottom = seed + 1;

        while (top > 0 && counts.allOpaque (top - 1, span.getStart(), span.getEnd()))
            --top;

        while (bottom < counts.height && counts.allOpaque (bottom, span.getStart(), span.getEnd()))
            ++bottom;

        const juce::Rectangle<int> band (span.getStart(), top, span.getLength(), bottom - top);

        if ((juce::int64) band.getWidth() * band.getHeight() > (juce::int64) best.getWidth() * best.getHeight())
            best = band;
    }

    return best;
}

} // namespace

OpaqueImageCore::OpaqueImageCore (const juce::Image& image)
{
    if (! image.isValid() || image.getFormat() != juce::Image::ARGB || image.getWidth() * image.getHeight() > maximumPixels)
        return;

    const auto band = largestOpaqueBand (OpaqueCounts (image));

    // A small core saves less than the extra clipping costs.
    if (band.getWidth() * band.getHeight() * 4 < image.getWidth() * image.getHeight())
        return;

    area = band;
    pixels = image.getClippedImage (band).convertedToFormat (juce::Image::RGB);
}

void OpaqueImageCore::draw (juce::Graphics& g, const juce::Image& image) const
{
    // Under a scale, neighbouring pixels mix: cutting the picture in two would show the seams.
    if (isEmpty() || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.drawImageAt (image, 0, 0);
        return;
    }

    {
        const juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (area);
        g.drawImageAt (image, 0, 0);
    }

    g.drawImageAt (pixels, area.getX(), area.getY());
}

} // namespace maquillage
