/*
 * Stands for one row of the tree and builds its component when the tree asks for it. One
 * constructor takes an address, the other a preset text with its device; afterwards a non-empty
 * preset text tells the two apart.
 */
#include "midi/editors/EventMappingLeafNode.h"

#include "midi/editors/EventMappingRow.h"
#include "midi/editors/EventMappingTreeEditor.h"

namespace control
{

EventMappingLeafNode::EventMappingLeafNode (EventMappingTreeEditor& owner, const ControlAddress& address) : editor (owner), target (address)
{
}

EventMappingLeafNode::EventMappingLeafNode (EventMappingTreeEditor& owner, const juce::String& text, int deviceNumber)
    : editor (owner), presetText (text), device (deviceNumber)
{
}

juce::String EventMappingLeafNode::getUniqueName() const
{
    // The suffixes keep a preset group and a single command apart when the tree looks items up by
    // name.
    return presetText.isNotEmpty() ? presetText + "_grp" : target.toString() + "_id";
}

std::unique_ptr<juce::Component> EventMappingLeafNode::createItemComponent()
{
    return std::make_unique<EventMappingRow> (editor, target, presetText, device);
}

void EventMappingLeafNode::itemClicked (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        editor.showMappingsMenu();
}

} // namespace control
