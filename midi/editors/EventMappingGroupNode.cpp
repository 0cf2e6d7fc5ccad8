/*
 * Fills one group of the mapping tree on demand: opening it creates the rows, closing it deletes
 * them. The kind given at construction picks where the candidate addresses come from, and the tree
 * editor then decides for each whether it is listed, so the search applies to every kind. The rows
 * are handed to the tree item, which owns them.
 */
#include "midi/editors/EventMappingGroupNode.h"

#include "control/ControlCenter.h"
#include "mapping/EventMappingSet.h"
#include "midi/editors/EventMappingLeafNode.h"
#include "midi/editors/EventMappingTreeEditor.h"

#include <algorithm>

namespace control
{

EventMappingGroupNode::EventMappingGroupNode (EventMappingTreeEditor& owner, Kind groupKind, const juce::String& groupTitle,
                                              const juce::String& familyName, int deviceNumber)
    : editor (owner), kind (groupKind), title (groupTitle), family (familyName), device (deviceNumber)
{
}

// The tree matches its saved openness by this name, so a group opens again after a rebuild only if
// the name is the same as before. A device group titled "Mixer" gives "Mixer_cat".
juce::String EventMappingGroupNode::getUniqueName() const
{
    switch (kind)
    {
        case Kind::application: return "Application_cat";
        case Kind::modifiers: return "modifiers";
        case Kind::device: break;
    }

    return title + "_cat";
}

void EventMappingGroupNode::itemOpennessChanged (bool isNowOpen)
{
    // Deleting the rows on closing means the next opening asks the control centre again. The count
    // check keeps a group that still has rows from being filled twice.
    if (! isNowOpen)
        clearSubItems();
    else if (getNumSubItems() == 0)
        fill();
}

void EventMappingGroupNode::fill()
{
    switch (kind)
    {
        case Kind::application: fillApplication(); break;
        case Kind::device: fillDevice(); break;
        case Kind::modifiers: fillModifiers(); break;
    }
}

void EventMappingGroupNode::fillApplication()
{
    auto& centre = editor.getControlCenter();
    auto commands = centre.getApplicationCommandsInCategory ("Application");
    // Ordered by command number, so the rows do not depend on the order in which the control
    // centre returns them.
    std::sort (commands.begin(), commands.end(),
               [] (const ControlAddress& a, const ControlAddress& b) { return a.getCommand().get() < b.getCommand().get(); });

    for (const auto& address : commands)
        if (centre.getControlPresetText (address).isEmpty() && editor.isListed (address))
            addSubItem (new EventMappingLeafNode (editor, address));
}

void EventMappingGroupNode::fillDevice()
{
    auto& centre = editor.getControlCenter();
    auto candidates = centre.getAddressesOfFamily (family, device);
    const auto commands = centre.getApplicationCommandsInCategory (family);
    candidates.insert (candidates.end(), commands.begin(), commands.end());

    // A preset group shows once, as one row; its members are not rows of their own.
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        // A copy, so that setting the device below leaves the candidate list as it was.
        auto address = candidates[i];
        const auto presetText = centre.getControlPresetText (address);

        if (presetText.isNotEmpty())
        {
            if (editor.isListed (address))
                addSubItem (new EventMappingLeafNode (editor, presetText, device));

            // Runs even if the group is not listed, so that no later member brings it up again.
            // With candidates A1, B, A2, where the search for A1's preset text finds A1 and A2, A1
            // stands for the group, A2 is erased and B comes next. Erasing starts after i, so the
            // index stays valid.
            const auto members = centre.searchControls (device, presetText);
            candidates.erase (std::remove_if (candidates.begin() + (long) i + 1, candidates.end(),
                                              [&members] (const ControlAddress& candidate) {
                                                  return std::find (members.begin(), members.end(), candidate) != members.end();
                                              }),
                              candidates.end());
            continue;
        }

        // Control addresses are pointed at this group's device; others, such as application
        // commands, keep the address they came with.
        if (address.getSpace() == ControlAddress::controlSpace)
            address.setDevice (DeviceIndex ((std::uint32_t) device));

        if (editor.isListed (address))
            addSubItem (new EventMappingLeafNode (editor, address));
    }
}

void EventMappingGroupNode::fillModifiers()
{
    // The set is there, because the editor creates groups only while it has a mapping and clears
    // them when that changes.
    auto* set = editor.getEventMappingSet();

    for (const auto& address : editor.getControlCenter().getModifierAddresses())
        if (set->canMapTarget (set->makeMapping (address)) && editor.isListed (address))
            addSubItem (new EventMappingLeafNode (editor, address));
}

void EventMappingGroupNode::paintItem (juce::Graphics& g, int width, int height)
{
    g.setColour (editor.getTextColour());
    g.setFont (juce::Font ((float) height * 0.6f, juce::Font::bold));
    g.drawText (title, 2, 0, width - 2, height, juce::Justification::centredLeft, true);
}

void EventMappingGroupNode::itemClicked (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        editor.showMappingsMenu();
}

} // namespace control
