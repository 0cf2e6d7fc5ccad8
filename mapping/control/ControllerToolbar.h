#pragma once

#include "mapping/control/ControllerListBox.h"
#include "mapping/control/ControllerToolbarButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace control
{

/** The buttons under a controller list: Add, Duplicate and Remove act on the edited mapping's
    controller. Message thread. */
class ControllerToolbar : public juce::Component
{
public:
    using InfoEditor = std::function<bool (ControllerInfo& info, juce::Component* owner, juce::LookAndFeel* lookAndFeel)>;

    ControllerToolbar (ControllerListBase& list, ControllerListBoxModel& model, ControllerListBox& listBox);
    ~ControllerToolbar() override;

    void setMapping (core::Ref<ControllerMappingBase> mapping);
    /** Adds a button at the end of the row (higher layers bring their own). */
    void addButton (std::unique_ptr<ControllerToolbarButton> button);
    ControllerListBase& getList() const noexcept { return list; }
    ControllerListBox& getListBox() const noexcept { return listBox; }
    /** The button with that text, or null. */
    juce::Button* findButton (const juce::String& text) const;

    void resized() override;

    /** Edits a controller's information: a modal window by default; tests give their own answer. */
    InfoEditor infoEditor;

    /** The information in a modal window of seven text fields; true when confirmed. */
    static bool editInfoInWindow (ControllerInfo& info, juce::Component* owner, juce::LookAndFeel* lookAndFeel);

private:
    ControllerListBase& list;
    ControllerListBox& listBox;
    std::vector<std::unique_ptr<ControllerToolbarButton>> buttons;
};

} // namespace control
