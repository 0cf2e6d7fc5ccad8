#include "maquillage/widgets/DeveloperConsole.h"

#include "base/core/LazySingleton.h"

namespace maquillage
{

namespace DeveloperConsoleInstance
{

core::LazySingleton<DeveloperConsole>& singleton()
{
    static core::LazySingleton<DeveloperConsole> console;
    return console;
}

const juce::Colour betweenLines { 0xffd3d3d3 };

/** A line logged on another thread, on its way to the message thread. The message owns the line,
    so one dropped undelivered (the console deleted meanwhile) frees it. */
class LogMessage : public vice::MessageListener::Message
{
public:
    explicit LogMessage (DeveloperConsole::Line l, bool raise) : line (std::move (l)), bringForward (raise) {}

    const DeveloperConsole::Line line;
    const bool bringForward;
};

} // namespace DeveloperConsoleInstance

DeveloperConsole& DeveloperConsole::getInstance()
{
    return DeveloperConsoleInstance::singleton().get ([] { return new DeveloperConsole(); });
}

DeveloperConsole* DeveloperConsole::getInstanceWithoutCreating()
{
    return DeveloperConsoleInstance::singleton().getWithoutCreating();
}

void DeveloperConsole::deleteInstance()
{
    DeveloperConsoleInstance::singleton().destroy();
}

DeveloperConsole::DeveloperConsole()
{
    setName ("DeveloperConsole");
    setComponentID ("DeveloperConsole");
    setOpaque (true);

    output.setMultiLine (true, true);
    output.setReadOnly (true);
    output.setCaretVisible (false);
    output.setFont (juce::Font ("Courier New", 14.0f, juce::Font::plain));
    output.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    output.setColour (juce::TextEditor::outlineColourId, juce::Colours::black);
    output.setColour (juce::TextEditor::textColourId, DeveloperConsoleInstance::betweenLines);
    output.setWantsKeyboardFocus (true);
    output.setBroughtToFrontOnMouseClick (true);
    addAndMakeVisible (output);

    setBounds (50, 50, 500, 400);
}

DeveloperConsole::~DeveloperConsole()
{
    // Deleted through deleteInstance, or by a caller that took the console over: either way the
    // singleton must not keep pointing here.
    DeveloperConsoleInstance::singleton().forget (this);
}

juce::Colour DeveloperConsole::colourForLevel (int level)
{
    switch (level)
    {
        case plain: return juce::Colour (0xffffffff);
        case info: return juce::Colour (0xff90ee90);
        case debug: return juce::Colour (0xffadd8e6);
        case warning: return juce::Colour (0xffffa500);
        case error: return juce::Colour (0xffff0000);
        default: return DeveloperConsoleInstance::betweenLines;
    }
}

void DeveloperConsole::log (const juce::String& text, int level, bool bringForward)
{
    if (isOffMessageThread())
    {
        postMessage (this, new DeveloperConsoleInstance::LogMessage ({ text, level }, bringForward));
        return;
    }

    append ({ text, level }, bringForward);
}

void DeveloperConsole::handleMessage (const vice::MessageListener::Message& message)
{
    if (message.intParameter1 != 0)
        return;

    if (auto* logged = dynamic_cast<const DeveloperConsoleInstance::LogMessage*> (&message))
        append (logged->line, logged->bringForward);
}

void DeveloperConsole::append (const Line& line, bool bringForward)
{
    bool trimmed = false;

    {
        const std::scoped_lock guard (linesLock);

        // A skin that logs on every layout pass must not grow the process without bound.
        if (lines.size() >= maxLines)
        {
            lines.removeRange (0, maxLines / 4);
            trimmed = true;
        }

        lines.add (line);
    }

    if (! isShowing())
        outputStale = true;
    else if (trimmed || outputStale)
        rebuildOutput();
    else
        appendToOutput (line.text + "\n", line.level);

    if (line.level >= warning && line.level <= error)
        juce::Logger::writeToLog ("skin: " + line.text);

    if (! showOnLog)
        return;

    if (! isOnDesktop())
        showWindow (true);

    if ((line.level == error || bringForward) && isOnDesktop())
    {
        toFront (true);
        output.grabKeyboardFocus();
    }
}

void DeveloperConsole::appendToOutput (const juce::String& text, int level)
{
    // The inserted text takes the editor's current text colour, so each line keeps its own.
    output.setColour (juce::TextEditor::textColourId, colourForLevel (level));
    output.moveCaretToEnd();
    output.insertTextAtCaret (text);
    output.setColour (juce::TextEditor::textColourId, DeveloperConsoleInstance::betweenLines);
}

void DeveloperConsole::rebuildOutput()
{
    outputStale = false;
    output.clear();

    // Lines of one level in a row go in as one insertion: each insertion lays the text out again.
    juce::String run;
    int runLevel = plain;

    for (const auto& line : getLines())
    {
        if (run.isNotEmpty() && colourForLevel (line.level) != colourForLevel (runLevel))
        {
            appendToOutput (run, runLevel);
            run.clear();
        }

        run << line.text << "\n";
        runLevel = line.level;
    }

    if (run.isNotEmpty())
        appendToOutput (run, runLevel);
}

void DeveloperConsole::refreshOutputWhenShowing()
{
    if (outputStale && isShowing())
        rebuildOutput();
}

const juce::TextEditor& DeveloperConsole::getOutput()
{
    if (outputStale)
        rebuildOutput();

    return output;
}

void DeveloperConsole::visibilityChanged()
{
    refreshOutputWhenShowing();
}

void DeveloperConsole::parentHierarchyChanged()
{
    refreshOutputWhenShowing();
}

juce::Array<DeveloperConsole::Line> DeveloperConsole::getLines() const
{
    const std::scoped_lock guard (linesLock);
    return lines;
}

void DeveloperConsole::clear()
{
    {
        const std::scoped_lock guard (linesLock);
        lines.clear();
    }

    output.clear();
    outputStale = false;
}

void DeveloperConsole::showWindow (bool shouldShow)
{
    if (! shouldShow)
    {
        if (isOnDesktop())
            removeFromDesktop();

        setVisible (false);
        return;
    }

    // Without a display JUCE cannot make a window (and crashes trying).
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    setVisible (true);

    if (! isOnDesktop())
        addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable
                      | juce::ComponentPeer::windowAppearsOnTaskbar);
}

void DeveloperConsole::resized()
{
    output.setBounds (getLocalBounds());
}

void DeveloperConsole::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

} // namespace maquillage
