#pragma once

#include "mapping/Chip.h"
#include "mapping/ControlCommandPin.h"
#include "mapping/mapped/EventViewer.h"
#include "mapping/mapped/PopupWindow.h"

namespace mapped
{

/** Logs each command stored into "input" as a line of its viewer window, when one is open. A
    command from another thread is logged on the message thread. */
class CommandViewerChip : public mapping::Chip
{
public:
    CommandViewerChip();

    void process (mapping::ChipPin* changed) override;

    /** "3:07:09pm : command code: " and the command's text. */
    static juce::String makeLine (const juce::Time& time, const control::ControlCommand& command);

    static PopupWindow* makeWindow (CommandViewerChip& chip);
    static void windowClosed (CommandViewerChip& chip) { chip.setEditor (nullptr); }

    EventViewer* getEditor() const;

private:
    control::ControlCommandPin* const input = new control::ControlCommandPin (this);
    // Set on the message thread, read where the graph runs.
    mutable juce::CriticalSection editorLock;
    juce::Component::SafePointer<EventViewer> editor;

    void setEditor (EventViewer* viewer);

    static void append (juce::Component::SafePointer<EventViewer> viewer, const juce::String& line);
};

} // namespace mapped
