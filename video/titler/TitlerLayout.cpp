/*
 * Works out sizes, corners and scroll steps for the overlays without keeping any state. The
 * justification flags are first reduced to one choice per axis, from which both the corner and the
 * scroll range follow, so the two agree on which flag wins.
 */
#include "video/titler/TitlerLayout.h"

#include <cmath>

namespace video
{

namespace titler_layout
{
/** 0 for the near edge, 1 for centred, 2 for the far edge; -1 for no flag of the axis. */
int choice (int justification, int nearFlag, int centreFlag, int farFlag)
{
    if ((justification & nearFlag) != 0)
        return 0;
    if ((justification & centreFlag) != 0)
        return 1;
    return (justification & farFlag) != 0 ? 2 : -1;
}

float offset (int choice, float size)
{
    // A size of 0.4 gives 0.3 centred and 0.6 at the far edge. A centred panel wider than the
    // output starts below 0 and hangs over equally on both sides.
    return choice == 1 ? 0.5f - size / 2.0f : choice == 2 ? 1.0f - size : 0.0f;
}

/** The range of an axis by its choice; across the near edge is the left, down it is the top. */
juce::Range<float> rangeOf (int choice, float size, bool across)
{
    // For a size of 0.5 across, near gives -1 to 2, centred -1.5 to 1.5 and far -2 to 1; down,
    // near and far change places. No flag gives an empty range at 0, which holds the scroll at 0.
    switch (choice)
    {
        case 0: return across ? juce::Range<float> (-2.0f * size, 2.0f) : juce::Range<float> (-2.0f, 2.0f * size);
        case 1: return { -size - 1.0f, size + 1.0f };
        case 2: return across ? juce::Range<float> (-2.0f, 2.0f * size) : juce::Range<float> (-2.0f * size, 2.0f);
        default: return {};
    }
}
} // namespace titler_layout

juce::Point<float> TitlerLayout::imageSize (float aspectWidth, float aspectHeight, float outputWidth, float outputHeight, float scale)
{
    // Relative units differ across and down, so the shorter side is corrected by the output's
    // ratio. On 1920 × 1080, a 1 by 0.5 image at scale 0.5 becomes 0.5 by 0.444, or 960 × 480
    // pixels. The output sizes must not be 0.
    const auto ratio = outputWidth / outputHeight;
    if (aspectWidth / aspectHeight > 1.0f)
        return { aspectWidth * scale, ratio * aspectHeight * scale };
    return { aspectWidth * scale / ratio, aspectHeight * scale };
}

juce::Point<float> TitlerLayout::place (int justification, juce::Point<float> size)
{
    using namespace titler_layout;
    return { offset (choice (justification, left, horizontallyCentred, right), size.x),
             offset (choice (justification, top, verticallyCentred, bottom), size.y) };
}

juce::Range<float> TitlerLayout::horizontalScrollRange (int justification, float panelWidth)
{
    using namespace titler_layout;
    return rangeOf (choice (justification, left, horizontallyCentred, right), panelWidth, true);
}

juce::Range<float> TitlerLayout::verticalScrollRange (int justification, float panelHeight)
{
    using namespace titler_layout;
    return rangeOf (choice (justification, top, verticallyCentred, bottom), panelHeight, false);
}

float TitlerLayout::scroll (float current, float position, float seconds, juce::Range<float> range)
{
    // Position 0.75 gives a speed of 0.5, so a frame of 0.04 seconds moves by 0.02.
    const auto speed = 2.0f * position - 1.0f;
    if (speed == 0.0f || ! std::isfinite (speed) || ! std::isfinite (seconds))
        return 0.0f;
    const auto next = current + speed * seconds;
    // Coming round lands exactly on the opposite end; the distance overshot is dropped.
    if (next < range.getStart())
        return range.getEnd();
    if (next > range.getEnd())
        return range.getStart();
    return next;
}

} // namespace video
