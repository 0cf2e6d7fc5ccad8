#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** The window of an upload's result: closing it (its button or Escape) only hides it; its owner
    deletes it, or the program does at exit. */
class ResultDialogWindow : public juce::DialogWindow, public juce::DeletedAtShutdown
{
public:
    ResultDialogWindow (const juce::String& title, juce::Colour background)
        : juce::DialogWindow (title, background, true /* Escape closes */, true)
    {
    }

    void closeButtonPressed() override { setVisible (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultDialogWindow)
};

} // namespace remote_media
