/*
 * Puts the information editor into an alert window and hands the edited copy back only when the
 * dialog ends with OK. The static call builds the window on the stack, blocks in the modal loop
 * and reads the copy before the window is destroyed.
 */
#include "midi/editors/ControllerInfoWindow.h"

namespace control
{

ControllerInfoWindow::ControllerInfoWindow (const ControllerInfo& info, juce::Component* parent)
    : juce::AlertWindow (juce::translate ("Controller Info"), {}, juce::MessageBoxIconType::NoIcon), editor (info)
{
    setUsingNativeTitleBar (true);
    setBounds (100, 100, 400, 300);
    addButton (juce::translate ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    addButton (juce::translate ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    editor.setBounds (0, 0, 400, 300);
    addCustomComponent (&editor);

    if (parent != nullptr)
    {
        parent->addAndMakeVisible (this);
        centreWithSize (getWidth(), getHeight());
    }
}

ControllerInfoWindow::~ControllerInfoWindow()
{
    // An alert window does not own its custom components, and this one is a member, so it is taken
    // out before the base class is destroyed.
    removeCustomComponent (0);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

bool ControllerInfoWindow::edit (ControllerInfo& info, juce::Component* parent, juce::LookAndFeel* lookAndFeel)
{
    ControllerInfoWindow window (info, parent);

    if (lookAndFeel != nullptr)
        window.setLookAndFeel (lookAndFeel);

    const auto confirmed = window.runModalLoop() == 1;

    if (confirmed)
        info = window.getInfo();

    // The look and feel is the caller's, so the window lets go of it before it is destroyed.
    window.setLookAndFeel (nullptr);
    return confirmed;
}

} // namespace control
