/*
 * Builds the controller on an XML document made from the user's file and draws the icon kept in
 * that document's info.
 */
#include "mapping/control/CustomController.h"

namespace control
{

CustomController::CustomController (const juce::File& file, int kind, bool kindOnly)
    : Controller (std::make_unique<XmlControllerDocument> (file, kind, kindOnly))
{
}

void CustomController::drawIcon (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto& icon = getDocument().getInfo().getIcon();

    // Nothing is drawn without a valid icon.
    if (icon.isValid())
        g.drawImageWithin (icon, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize);
}

} // namespace control
