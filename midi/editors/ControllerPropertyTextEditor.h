#pragma once

#include "mapping/control/ControllerInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The text field of one information text: every change goes into the edited copy at once; Tab and
    Shift+Tab walk the fields, Return and Escape are left to the dialog's buttons. Message thread. */
class ControllerPropertyTextEditor : public juce::TextEditor, private juce::TextEditor::Listener
{
public:
    ControllerPropertyTextEditor (ControllerInfo& info, int index);
    ~ControllerPropertyTextEditor() override;

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool) override { return false; }

private:
    ControllerInfo& info;
    const int index;

    void textEditorTextChanged (juce::TextEditor&) override { info.setProperty (index, getText()); }
};

} // namespace control
