#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The program's main window: on the desktop from its construction; its close button quits the
    application. Message thread only. */
class ApplicationMainWindow : public juce::DocumentWindow
{
public:
    ApplicationMainWindow (const juce::String& title, juce::Colour background, int requiredButtons);

    void closeButtonPressed() override;
};

} // namespace maquillage
