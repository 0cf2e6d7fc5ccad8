#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marlowfen_engine
{

/** A question with its buttons, asked without waiting. The answer follows the window toolkit's
    numbering: with two buttons 1 for the first and 0 for the second, with three 1, 2 and 0. */
struct PackQuestion
{
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::WarningIcon;
    juce::String title, message;
    juce::StringArray buttons;

    using Answer = std::function<void (int answer)>;
    /** Shows the question and answers later on the message thread. */
    using Asker = std::function<void (const PackQuestion&, Answer)>;

    /** OK and Cancel, localised. */
    static PackQuestion okCancel (const juce::String& title, const juce::String& message,
                                  juce::MessageBoxIconType icon = juce::MessageBoxIconType::WarningIcon);
    /** Asks through the asker, or in an alert window when it is null. Message thread. */
    static void ask (const Asker& asker, const PackQuestion& question, Answer answer);
};

} // namespace marlowfen_engine
