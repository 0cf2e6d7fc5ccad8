#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace control
{

/** Asks the performer what to do with a learnt event that is already mapped: a warning with a title,
    a message and buttons, answering the index of the chosen button. Tests give their own answer. */
using LiveMappingQuestion = std::function<int (const juce::String& title, const juce::String& message, const juce::StringArray& buttons)>;

/** A modal warning box; the last button also answers a closed box. Message thread. */
int askInAlertWindow (const juce::String& title, const juce::String& message, const juce::StringArray& buttons);

/** The conflicting names for the question: each in double quotes, "a", "b" & "c." (a single name is
    quoted and followed by a full stop). */
juce::String joinConflictNames (const juce::StringArray& names);

} // namespace control
