#pragma once

#include "mapping/control/ControllerListBox.h"
#include "mapping/control/ControllerToolbarButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace control
{

/** Under a controller list: a search field that narrows the list, and the buttons that add, remove,
    edit, duplicate, import and export controllers of the edited mapping. Message thread. */
class ControllerToolbar : public juce::Component, private juce::TextEditor::Listener, private ControllerListBaseListener
{
public:
    using InfoEditor = std::function<bool (ControllerInfo& info, juce::Component* owner, juce::LookAndFeel* lookAndFeel)>;

    ControllerToolbar (ControllerListBase& list, ControllerListBoxModel& model, ControllerListBox& listBox);
    ~ControllerToolbar() override;

    void setControllerMapping (core::Ref<ControllerMappingBase> mapping);
    /** Adds a button at the end of the row. */
    void addButton (std::unique_ptr<ControllerToolbarButton> button);
    ControllerListBase& getList() const noexcept { return list; }
    ControllerListBox& getListBox() const noexcept { return listBox; }
    juce::TextEditor& getSearchField() noexcept { return search; }
    /** The button with that text, or null. */
    juce::Button* findButton (const juce::String& text) const;

    void resized() override;

    /** Edits the information of a controller just added or duplicated: a modal window by default;
        tests give their own answer. */
    InfoEditor infoEditor;

    /** The information in a modal window of seven text fields; true when confirmed. */
    static bool editInfoInWindow (ControllerInfo& info, juce::Component* owner, juce::LookAndFeel* lookAndFeel);

private:
    ControllerListBase& list;
    ControllerListBoxModel& model;
    ControllerListBox& listBox;
    juce::TextEditor search;
    std::vector<std::unique_ptr<ControllerToolbarButton>> buttons;

    void textEditorTextChanged (juce::TextEditor&) override;
    void listChanged (ControllerListBase*) override;
};

} // namespace control
