#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The alert window every learn window is: a title and a message, no icon. */
class LiveMapperWindow : public juce::AlertWindow, public juce::Button::Listener
{
public:
    LiveMapperWindow (const juce::String& title, const juce::String& message)
        : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon)
    {
    }
};

} // namespace control
