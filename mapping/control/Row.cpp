/*
 * Shows one controller as three labels beside a square icon. A new controller has its texts copied
 * into the labels, while the icon and badge are drawn from the stored reference at each repaint.
 * Without a controller, paint stops after the background.
 */
#include "mapping/control/Row.h"

namespace control
{

Row::Row()
{
    setInterceptsMouseClicks (false, false);

    for (auto* label : { &model, &manufacturer, &version })
        addAndMakeVisible (label);

    for (auto* label : { &manufacturer, &version })
        label->setColour (juce::Label::textColourId, juce::Colour (0xFF555555));
}

void Row::setController (core::Ref<Controller> newController)
{
    controller = std::move (newController);
    const auto info = controller != nullptr ? controller->getDocument().getInfo() : ControllerInfo();
    model.setText (info.getProperty (ControllerInfo::model), juce::dontSendNotification);
    manufacturer.setText (info.getProperty (ControllerInfo::manufacturer), juce::dontSendNotification);
    version.setText (info.getProperty (ControllerInfo::version), juce::dontSendNotification);
    repaint();
}

void Row::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void Row::paint (juce::Graphics& g)
{
    g.fillAll (selected ? juce::Colour (240, 135, 48) : juce::Colour (0x00FFFFFF));

    if (controller == nullptr)
        return;

    const auto h = getHeight();
    // In a row 72 pixels high the badge measures 72 * 11 / 24 = 33, and its top lies at 72 - 49 +
    // 1 = 24.
    const auto badge = h * 11 / 24;
    controller->drawIcon (g, { 0, 0, h, h });
    controller->drawBadge (g, { getWidth() - badge - 4, h - badge * 3 / 2 + 1, badge, badge });
}

void Row::resized()
{
    const auto h = getHeight();
    // The three lines share the height left by 24 pixels of gaps: at height 72, b is 16 and the
    // labels start at 8, 28 and 48.
    const auto b = juce::roundToInt ((h - 24) / 3.0);
    const auto c = getWidth() - h - 12;
    model.setBounds (h + 8, 8, c, b);
    manufacturer.setBounds (h + 8, b + 12, c, b);
    version.setBounds (h + 8, 2 * b + 16, c, b);
}

} // namespace control
