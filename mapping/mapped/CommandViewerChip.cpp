#include "mapping/mapped/CommandViewerChip.h"

namespace mapped
{

CommandViewerChip::CommandViewerChip()
{
    addInput ("input", input, {});
}

juce::String CommandViewerChip::makeLine (const juce::Time& time, const control::ControlCommand& command)
{
    return time.toString (false, true, true, false) + " : command code: " + command.toString();
}

void CommandViewerChip::append (juce::Component::SafePointer<EventViewer> viewer, const juce::String& line)
{
    if (auto* text = viewer.getComponent())
    {
        text->moveCaretToEnd();
        text->insertTextAtCaret (line);
        text->insertTextAtCaret ("\n");
    }
}

EventViewer* CommandViewerChip::getEditor() const
{
    const juce::ScopedLock guard (editorLock);
    return editor.getComponent();
}

void CommandViewerChip::setEditor (EventViewer* viewer)
{
    const juce::ScopedLock guard (editorLock);
    editor = viewer;
}

void CommandViewerChip::process (mapping::ChipPin* changed)
{
    juce::Component::SafePointer<EventViewer> viewer;
    {
        const juce::ScopedLock guard (editorLock);
        viewer = editor;
    }

    if (changed != input || viewer == nullptr)
        return;

    const auto line = makeLine (juce::Time::getCurrentTime(), input->getCommand());

    if (juce::MessageManager::existsAndIsCurrentThread())
        append (viewer, line);
    else
        juce::MessageManager::callAsync ([viewer, line] { append (viewer, line); });
}

PopupWindow* CommandViewerChip::makeWindow (CommandViewerChip& chip)
{
    auto* viewer = new EventViewer();
    chip.setEditor (viewer);
    auto* window = new PopupWindow ("Command Viewer", viewer);
    window->centreWithSize (400, 400);
    window->setResizable (false, false);
    window->setAlwaysOnTop (true);
    window->setVisible (true);
    return window;
}

} // namespace mapped
