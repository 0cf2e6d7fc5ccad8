/*
 * Lays out a search field above a row of buttons and links both to one controller list. Typing
 * passes the text and the selected controller to the list box, while a change of the list empties
 * the field. The buttons do their work themselves: the toolbar owns them, hands them the edited
 * mapping and gives them the list and the information editor.
 */
#include "mapping/control/ControllerToolbar.h"

#include "mapping/control/ControllerToolbarAddButton.h"
#include "mapping/control/ControllerToolbarDuplicateButton.h"
#include "mapping/control/ControllerToolbarExportButton.h"
#include "mapping/control/ControllerToolbarImportButton.h"
#include "mapping/control/ControllerToolbarInfoButton.h"
#include "mapping/control/ControllerToolbarRemoveButton.h"

namespace control
{

// The list, model and list box are kept as references and must outlive the toolbar.
ControllerToolbar::ControllerToolbar (ControllerListBase& controllers, ControllerListBoxModel& rows, ControllerListBox& box)
    : infoEditor (&ControllerToolbar::editInfoInWindow), list (controllers), model (rows), listBox (box)
{
    addAndMakeVisible (search);
    search.addListener (this);
    addButton (std::make_unique<ControllerToolbarAddButton> (*this));
    addButton (std::make_unique<ControllerToolbarRemoveButton> (*this));
    addButton (std::make_unique<ControllerToolbarInfoButton> (*this));
    addButton (std::make_unique<ControllerToolbarDuplicateButton> (*this));
    addButton (std::make_unique<ControllerToolbarImportButton> (*this));
    addButton (std::make_unique<ControllerToolbarExportButton> (*this));
    list.addListener (this);
}

ControllerToolbar::~ControllerToolbar()
{
    list.removeListener (this);
    search.removeListener (this);
}

// Each button registers with the mapping on its own; a null mapping detaches them all.
void ControllerToolbar::setControllerMapping (core::Ref<ControllerMappingBase> mapping)
{
    for (auto& button : buttons)
        button->setMapping (mapping);
}

// The button is shown before the move, which leaves the parameter empty. One added later has no
// mapping until the next setControllerMapping.
void ControllerToolbar::addButton (std::unique_ptr<ControllerToolbarButton> button)
{
    addAndMakeVisible (*button);
    buttons.push_back (std::move (button));
    resized();
}

juce::Button* ControllerToolbar::findButton (const juce::String& text) const
{
    for (const auto& button : buttons)
        if (button->getButtonText() == text)
            return button.get();

    return nullptr;
}

void ControllerToolbar::resized()
{
    const auto half = (int) (getHeight() * 0.5);
    search.setBounds (0, 0, getWidth(), half - 2);

    if (buttons.empty())
        return;

    const auto count = (int) buttons.size();
    const auto width = getWidth() / count;
    // The pixels left over by the division are split between both ends: at a width of 185 six
    // buttons get 30 each, the remainder is 5 and the row starts at x = 2.
    auto x = (getWidth() % count) / 2;

    for (auto& button : buttons)
    {
        button->setBounds (x, half, width, half - 2);
        x += width;
    }
}

void ControllerToolbar::textEditorTextChanged (juce::TextEditor&)
{
    // The selected row counts the rows shown, so the model turns it into an index of the list.
    const auto selectedIndex = model.getIndexForRow (listBox.getSelectedRow());
    listBox.showMatching (search.getText(), list.getController (selectedIndex).get());
}

void ControllerToolbar::listChanged (ControllerListBase*)
{
    // With true the change is reported to textEditorTextChanged as if typed; a field already empty
    // reports nothing.
    search.setText ({}, true);
}

bool ControllerToolbar::editInfoInWindow (ControllerInfo& info, juce::Component* owner, juce::LookAndFeel* lookAndFeel)
{
    juce::AlertWindow window (juce::translate ("Controller"), {}, juce::MessageBoxIconType::NoIcon, owner);

    if (lookAndFeel != nullptr)
        window.setLookAndFeel (lookAndFeel);

    // The untranslated property name identifies each field, and the loop after the dialog finds
    // the text by the same name.
    for (int i = 0; i < ControllerInfo::getPropertyCount (false); ++i)
        window.addTextEditor (ControllerInfo::getPropertyName (i), info.getProperty (i), juce::translate (ControllerInfo::getPropertyName (i)));

    window.addButton (juce::translate ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton (juce::translate ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Cancel and Escape give 0, and info is then left untouched.
    if (window.runModalLoop() == 0)
        return false;

    for (int i = 0; i < ControllerInfo::getPropertyCount (false); ++i)
        info.setProperty (i, window.getTextEditorContents (ControllerInfo::getPropertyName (i)));

    return true;
}

} // namespace control
