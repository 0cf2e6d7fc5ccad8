/*
 * Turns the input mappings of a controller's document into lines of text and shows them, acting as
 * its own list box model. The rows are a snapshot taken by setMapping, so a later change to the
 * document shows only after another call.
 */
#include "mapping/control/EventMappingEditor.h"

namespace control
{

EventMappingEditor::EventMappingEditor() : juce::ListBox ("Mappings")
{
    setModel (this);
}

void EventMappingEditor::setMapping (core::Ref<ControllerMappingBase> mapping)
{
    edited = std::move (mapping);
    rows.clear();
    const auto controller = edited != nullptr ? edited->getController() : core::Ref<Controller>();
    const auto* entries = controller != nullptr ? controller->getDocument().getInputMappings() : nullptr;

    // No mapping, no controller and a document without input mappings all end here, with an empty
    // list.
    if (entries == nullptr)
    {
        updateContent();
        return;
    }

    for (const auto* entry : entries->getChildWithTagNameIterator ("mapping"))
    {
        const auto name = entry->getStringAttribute ("name");
        const auto* keys = entry->getChildByName ("keyboard");
        const auto* preset = entry->getChildByName ("preset");
        // An unnamed entry with control "x", keys "A" and no preset gives "x  |  A  |  ".
        rows.add ((name.isNotEmpty() ? name : entry->getStringAttribute ("control")) + "  |  "
                  + (keys != nullptr ? keys->getStringAttribute ("keys") : juce::String()) + "  |  "
                  + (preset != nullptr ? preset->getStringAttribute ("name") : juce::String()));
    }

    updateContent();
    repaint();
}

juce::String EventMappingEditor::getRowText (int row) const
{
    return rows[row];
}

void EventMappingEditor::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour (240, 135, 48));

    g.setColour (juce::Colour (21, 21, 21));
    g.drawText (rows[row], 4, 0, width - 8, height, juce::Justification::centredLeft, true);
}

} // namespace control
