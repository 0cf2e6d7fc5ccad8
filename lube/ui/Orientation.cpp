/*
 * Moves a layout position and draws separators according to the direction of placement.
 */
#include "lube/ui/Orientation.h"

namespace lube
{

void Orientation::advance (Orientation orientation, int& y, int height, int& x, int width) noexcept
{
    // Only one coordinate changes: bottom to top with height 20 takes y from 100 to 80. Note that
    // y and height precede x and width.
    switch (orientation.value)
    {
        case leftToRightValue: x += width;  break;
        case rightToLeftValue: x -= width;  break;
        case topToBottomValue: y += height; break;
        case bottomToTopValue: y -= height; break;
        default: break;
    }
}

void Orientation::drawSeparator (Orientation orientation, juce::Graphics& g, int width, int height, int position)
{
    if (orientation.isHorizontal())
        g.drawVerticalLine (position, 0.0f, (float) height);
    else
        g.drawHorizontalLine (position, 0.0f, (float) width);
}

} // namespace lube
