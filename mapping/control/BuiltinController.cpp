/*
 * Supplies the read-only document and the drawing of a built-in controller. The padlock is built
 * once in a unit square and stretched to the target area at each drawing.
 */
#include "mapping/control/BuiltinController.h"

namespace control
{

namespace builtin_controller
{
juce::Path makePadlock()
{
    juce::Path path;
    path.addRoundedRectangle (0.2f, 0.45f, 0.6f, 0.5f, 0.06f);
    juce::Path shackle;
    // Angles run clockwise from the top, so this is the upper half of an ellipse that ends at the
    // body's upper edge.
    shackle.addCentredArc (0.5f, 0.45f, 0.2f, 0.25f, 0.0f, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
    // Turns the line into an outline, so that one fill draws both shackle and body.
    juce::PathStrokeType (0.08f).createStrokedPath (shackle, shackle);
    path.addPath (shackle);
    return path;
}
} // namespace builtin_controller

BuiltinController::BuiltinController (const char* text, size_t length)
    : Controller (std::make_unique<XmlControllerDocument> (text, length, true)), padlock (builtin_controller::makePadlock())
{
}

void BuiltinController::drawIcon (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto& icon = getDocument().getInfo().getIcon();

    if (! icon.isValid())
        return;

    // The longer side sets the scale: a 64 x 32 icon in an area 32 wide becomes 32 x 16, placed 8
    // down.
    const auto scale = (double) area.getWidth() / juce::jmax (icon.getWidth(), icon.getHeight());
    const auto w = icon.getWidth() * scale, h = icon.getHeight() * scale;
    const auto x = area.getX() + juce::roundToInt ((area.getWidth() - w) / 2), y = area.getY() + juce::roundToInt ((area.getWidth() - h) / 2);
    g.drawImageWithin (icon, x, y, juce::roundToInt (w), juce::roundToInt (h),
                       juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize);
}

void BuiltinController::drawBadge (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setColour (juce::Colour (240, 135, 48));
    g.fillPath (padlock, padlock.getTransformToScaleToFit (area.toFloat(), false));
}

} // namespace control
