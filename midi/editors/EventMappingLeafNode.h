#pragma once

#include "control/ControlAddress.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

class EventMappingTreeEditor;

/** A command of the mapping tree: one target address, or a preset group (the commands sharing a
    preset text, mapped together). Its row is made when the tree shows it. Message thread. */
class EventMappingLeafNode : public juce::TreeViewItem
{
public:
    EventMappingLeafNode (EventMappingTreeEditor& editor, const ControlAddress& target);
    EventMappingLeafNode (EventMappingTreeEditor& editor, const juce::String& presetText, int device);

    /** The command; the invalid address for a preset group. */
    const ControlAddress& getTarget() const noexcept { return target; }

    bool mightContainSubItems() override { return false; }
    int getItemHeight() const override { return 20; }
    int getItemWidth() const override { return -1; }
    juce::String getUniqueName() const override;
    std::unique_ptr<juce::Component> createItemComponent() override;
    void itemClicked (const juce::MouseEvent& event) override;

private:
    EventMappingTreeEditor& editor;
    const ControlAddress target;
    const juce::String presetText;
    const int device = 0;
};

} // namespace control
