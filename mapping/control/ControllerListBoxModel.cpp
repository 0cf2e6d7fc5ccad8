#include "mapping/control/ControllerListBoxModel.h"

namespace control
{

void ControllerListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    const auto controller = list.getController (row);

    if (controller == nullptr)
        return;

    if (selected)
        g.fillAll (juce::Colour (240, 135, 48));

    const juce::Rectangle<int> icon (2, 2, height - 4, height - 4);
    controller->drawIcon (g, icon);
    controller->drawOverlay (g, icon.withSizeKeepingCentre (icon.getWidth() / 2, icon.getHeight() / 2));
    g.setColour (juce::Colour (21, 21, 21));
    const auto& info = controller->getDocument().getInfo();
    g.drawText (info.getProperty (ControllerInfo::model) + " - " + info.getProperty (ControllerInfo::manufacturer), height + 4, 0,
                width - height - 8, height, juce::Justification::centredLeft, true);
}

void ControllerListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    const auto controller = list.getController (lastRowSelected);
    tagValue = controller != nullptr ? controller->getDocument().getId() : 0;

    if (onSelectionChanged != nullptr)
        onSelectionChanged (lastRowSelected);
}

} // namespace control
