/*
 * Asks a question in a modal box and joins the names it mentions.
 */
#include "mapping/control/LiveMappingQuestion.h"

namespace control
{

int askInAlertWindow (const juce::String& title, const juce::String& message, const juce::StringArray& buttons)
{
    juce::AlertWindow window (title, message, juce::MessageBoxIconType::WarningIcon);

    for (int i = 0; i < buttons.size(); ++i)
        window.addButton (buttons[i], i + 1);

    const auto result = window.runModalLoop();
    // A dismissed box returns 0, so the buttons count from 1: with three buttons, result 2 becomes
    // index 1, and 0 becomes index 2.
    return result > 0 ? result - 1 : buttons.size() - 1;
}

juce::String joinConflictNames (const juce::StringArray& names)
{
    juce::String text;

    for (int i = 0; i < names.size(); ++i)
    {
        if (i > 0)
            text << (i == names.size() - 1 ? " & " : ", ");

        text << "\"" << names[i] << "\"";
    }

    return text + ".";
}

} // namespace control
