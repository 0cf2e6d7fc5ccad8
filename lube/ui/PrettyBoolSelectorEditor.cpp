/*
 * Maps a logic value to one of two combo box items and back. Showing a value selects an item
 * silently; a choice by the user arrives in comboBoxChanged(), which stores it and then reports
 * the end of the edit.
 */
#include "lube/ui/PrettyBoolSelectorEditor.h"

#include "lube/model/PrettyBoolSelectorType.h"

namespace lube
{

namespace pretty_bool_selector_editor
{
    enum ItemId
    {
        // Ids start at 1 because JUCE reserves 0 for no selection, which subjectDetached() uses to
        // empty the box.
        noId = 1,
        yesId = 2
    };
} // namespace pretty_bool_selector_editor

PrettyBoolSelectorEditor::PrettyBoolSelectorEditor()
{
    using namespace pretty_bool_selector_editor;
    setEditableText (false);
    addItem (TRANS ("No"), noId);
    addItem (TRANS ("Yes"), yesId);
    juce::ComboBox::addListener (this);
}

PrettyBoolSelectorEditor::~PrettyBoolSelectorEditor()
{
    juce::ComboBox::removeListener (this);
}

bool PrettyBoolSelectorEditor::canEdit (const Value& value)
{
    // Types are compared by address, so only the one shared instance matches.
    return value.getType() == &PrettyBoolSelectorType::getInstance();
}

void PrettyBoolSelectorEditor::valueChanged (Value* value)
{
    show (*value);
}

void PrettyBoolSelectorEditor::subjectAttached()
{
    show (*getSubject());
}

void PrettyBoolSelectorEditor::subjectDetached()
{
    setSelectedId (0, juce::dontSendNotification);
}

void PrettyBoolSelectorEditor::show (Value& value)
{
    using namespace pretty_bool_selector_editor;
    // A notification here would reach comboBoxChanged() and end the edit merely because a value
    // was shown.
    setSelectedId (value.getLogic() ? yesId : noId, juce::dontSendNotification);
}

void PrettyBoolSelectorEditor::comboBoxChanged (juce::ComboBox*)
{
    const auto subject = getSubject();

    if (subject == nullptr)
        return;

    // No selection at all counts as "Yes".
    const bool state = getSelectedId() != pretty_bool_selector_editor::noId;
    const auto& type = PrettyBoolSelectorType::getInstance();

    // A subject of another type is written through setTypedData() with this type, whose callback
    // puts the choice into the data it receives.
    if (subject->getType() == &type)
        subject->setLogic (state);
    else
        subject->setTypedData (type, [&type, state] (ValueData& data, bool) { type.setLogic (data, state); });

    notifyEditingFinished();
}

} // namespace lube
