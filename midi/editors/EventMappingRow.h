#pragma once

#include "mapping/EventMapping.h"
#include "midi/editors/EventMappingRowButton.h"

#include <memory>
#include <vector>

namespace control
{

class EventMappingTreeEditor;

/** The row of one command (or preset group) in the mapping tree: its name, a button per mapping, and
    the edit, remove and create buttons. Mapping buttons that do not fit hide, leftmost first, and the
    edit button's menu then reaches them. Message thread. */
class EventMappingRow : public juce::Component
{
public:
    /** A preset text makes the row of that group on the device. */
    EventMappingRow (EventMappingTreeEditor& editor, const ControlAddress& target, const juce::String& presetText = {}, int device = 0);

    const juce::String& getText() const noexcept { return text; }
    const ControlAddress& getTarget() const noexcept { return target; }
    int getNumMappingButtons() const noexcept { return (int) changeButtons.size(); }
    EventMappingRowButton& getMappingButton (int index) { return *changeButtons[(size_t) index]; }
    EventMappingRowButton& getEditButton() noexcept { return *edit; }
    EventMappingRowButton& getRemoveButton() noexcept { return *remove; }
    EventMappingRowButton& getCreateButton() noexcept { return *create; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    EventMappingTreeEditor& editor;
    ControlAddress target;
    const juce::String presetText;
    juce::String text;
    std::vector<std::unique_ptr<EventMappingRowButton>> changeButtons;
    std::unique_ptr<EventMappingRowButton> edit, remove, create;

    void addMappingButtons (const EventMapping& entry, int count);
    void addToolButtons (int count);
    juce::String labelOf (const EventMapping& entry, int index) const;
    std::function<void (int)> learnLater() const;
    /** With one mapping, at once; otherwise the mapping chosen in a menu. */
    void chooseMapping (juce::Button& button, const std::function<void (int)>& action);
    std::vector<juce::Component*> buttonsInOrder() const;
};

} // namespace control
