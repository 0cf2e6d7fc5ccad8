/*
 * Mirrors a logic value in a toggle button and writes clicks back. The button listener is
 * registered only while a value is attached, and updates from the value send no notification, so
 * they do not return as clicks.
 */
#include "lube/ui/LogicValueEditor.h"

namespace lube
{

LogicValueEditor::LogicValueEditor()
{
    setToggleState (false, juce::dontSendNotification);
    setEnabled (false);
}

LogicValueEditor::~LogicValueEditor()
{
    juce::Button::removeListener (this);
}

bool LogicValueEditor::canEdit (const Value& value)
{
    return value.getType()->isLogic();
}

void LogicValueEditor::valueChanged (Value* value)
{
    setToggleState (value->getLogic(), juce::dontSendNotification);
}

void LogicValueEditor::subjectAttached()
{
    setToggleState (getSubject()->getLogic(), juce::dontSendNotification);
    setEnabled (true);
    juce::Button::addListener (this);
}

void LogicValueEditor::subjectDetached()
{
    juce::Button::removeListener (this);
    setToggleState (false, juce::dontSendNotification);
    setEnabled (false);
}

void LogicValueEditor::buttonClicked (juce::Button*)
{
    const auto subject = getSubject();

    // Equal states are not stored again, which spares the value a write that changes nothing.
    if (subject == nullptr || subject->getLogic() == getToggleState())
        return;

    subject->setLogic (getToggleState());
}

} // namespace lube
