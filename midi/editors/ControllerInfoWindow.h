#pragma once

#include "midi/editors/ControllerInfoEditor.h"

namespace control
{

/** The "Controller Info" dialog: OK (Return) gives 1, Cancel (Escape) 0; the edits are in `getInfo`.
    Message thread. */
class ControllerInfoWindow : public juce::AlertWindow
{
public:
    /** With a parent, the window is shown centred in it. */
    explicit ControllerInfoWindow (const ControllerInfo& info, juce::Component* parent = nullptr);
    ~ControllerInfoWindow() override;

    const ControllerInfo& getInfo() const noexcept { return editor.getInfo(); }
    ControllerInfoEditor& getEditor() noexcept { return editor; }

    /** Runs the dialog modally over the parent in the look and feel; true (and the information
        edited) on OK. What the controller list and toolbar are given to edit information with. */
    static bool edit (ControllerInfo& info, juce::Component* parent, juce::LookAndFeel* lookAndFeel);

private:
    ControllerInfoEditor editor;
};

} // namespace control
