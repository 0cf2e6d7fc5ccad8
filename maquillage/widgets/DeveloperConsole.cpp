#include "maquillage/widgets/DeveloperConsole.h"

#include "base/core/LazySingleton.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/widgets/CustomToolbarTextEditor.h"
#include "maquillage/widgets/DeveloperConsoleToolbarItemFactory.h"
#include "maquillage/widgets/DeveloperWindow.h"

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
    return DeveloperConsoleInstance::singleton().get ([]
    {
        // Objects deleted at shutdown go in the reverse order of their making, and the console's
        // text editors reach the desktop as they are deleted: made first, the desktop outlives
        // them instead of being made again (with its child processes) at exit.
        if (juce::MessageManager::existsAndIsCurrentThread())
            juce::Desktop::getInstance();
        return new DeveloperConsole();
    });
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

    commandLine.setFont (juce::Font ("Courier New", 14.0f, juce::Font::plain));
    commandLine.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    commandLine.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff555555));
    commandLine.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    commandLine.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    // Added after the command line added itself, so it hears Return before the history takes the line.
    commandLine.addListener (this);
    addAndMakeVisible (commandLine);

    itemFactory = std::make_unique<DeveloperConsoleToolbarItemFactory> (*this);
    toolbar.setVertical (false);
    toolbar.addDefaultItems (*itemFactory);
    addAndMakeVisible (toolbar);

    setBounds (50, 50, 500, 400);
}

DeveloperConsole::~DeveloperConsole()
{
    // The toolbar's items listen through the factory's pointer to this console.
    toolbar.clear();
    commandLine.removeListener (this);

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

    // Each insertion lays the view's whole text out again, so the lines of a burst go in together
    // at the message loop's next turn: thousands logged at once took the message thread seconds.
    if (trimmed || ! isShowing())
        outputStale = true;
    else
        unshownLines.add (line);

    if (isShowing())
        triggerAsyncUpdate();

    if (line.level >= warning && line.level <= error)
        juce::Logger::writeToLog ("skin: " + line.text);

    if (! showOnLog)
        return;

    if (! isShowing())
        showWindow (true);

    if ((line.level == error || bringForward) && isShowing())
    {
        getTopLevelComponent()->toFront (true);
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
    unshownLines.clear();
    output.clear();
    appendLines (getLines());
}

void DeveloperConsole::appendLines (const juce::Array<Line>& linesToShow)
{
    // Lines of one level in a row go in as one insertion: each insertion lays the text out again.
    juce::String run;
    int runLevel = plain;

    for (const auto& line : linesToShow)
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

void DeveloperConsole::bringOutputUpToDate()
{
    if (outputStale)
    {
        rebuildOutput();
        return;
    }

    appendLines (unshownLines);
    unshownLines.clear();
}

void DeveloperConsole::handleAsyncUpdate()
{
    bringOutputUpToDate();
}

const juce::TextEditor& DeveloperConsole::getOutput()
{
    cancelPendingUpdate();
    bringOutputUpToDate();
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

    cancelPendingUpdate();
    unshownLines.clear();
    output.clear();
    outputStale = false;
}

void DeveloperConsole::showWindow (bool shouldShow)
{
    if (shouldShow)
        DeveloperWindow::getInstance().show (true, *this);
    else if (auto* window = DeveloperWindow::getInstanceWithoutCreating())
        window->show (false, *this);
}

void DeveloperConsole::toggleWindow()
{
    showWindow (! isShowing());
}

void DeveloperConsole::runTypedLine (const juce::String& line)
{
    log ("> " + line, plain);

    juce::String result;
    GuiActionManager::getInstance().runScript (line, result, "console", 0, true);

    // Errors are the runtime's to report: it logs them itself.
    if (result.isNotEmpty())
        log ("< " + result, plain);
}

void DeveloperConsole::selectMatch (juce::Range<int> match)
{
    lastMatch = match;
    output.setHighlightedRegion (match);
}

void DeveloperConsole::search (const juce::String& text)
{
    lastSearch = text;
    const auto logText = getOutput().getText();
    const auto found = logText.indexOf (text);

    if (found < 0)
        selectMatch (juce::Range<int>::emptyRange (logText.length()));
    else
        selectMatch ({ found, found + text.length() });
}

void DeveloperConsole::searchNext()
{
    const auto logText = getOutput().getText();
    const auto from = juce::jlimit (0, logText.length(), lastMatch.getEnd());
    const auto found = lastSearch.isEmpty() ? -1 : logText.substring (from).indexOf (lastSearch);

    if (found < 0)
        selectMatch (juce::Range<int>::emptyRange (logText.length()));
    else
        selectMatch ({ from + found, from + found + lastSearch.length() });
}

bool DeveloperConsole::isSearchBox (const juce::TextEditor& editor) const
{
    return dynamic_cast<CustomToolbarTextEditor*> (editor.getParentComponent()) != nullptr;
}

void DeveloperConsole::textEditorTextChanged (juce::TextEditor& editor)
{
    if (isSearchBox (editor))
        search (editor.getText());
}

void DeveloperConsole::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &commandLine)
        runTypedLine (commandLine.getText());
    else if (isSearchBox (editor))
        searchNext();
}

void DeveloperConsole::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();

    if (name == "Clear")
        clear();
    else if (name == "Attach Debugger")
        GuiActionManager::getInstance().enableDebugger (button->getToggleState());
    else if (name == "Reload Skin")
        LayoutManager::getInstance().reload (true, true, true, -1, true);
}

void DeveloperConsole::resized()
{
    const auto width = getWidth();
    toolbar.setBounds (0, 0, width, 30);
    output.setBounds (0, 30, width, juce::jmax (0, getHeight() - 60));
    commandLine.setBounds (0, getHeight() - 30, width, 30);
}

void DeveloperConsole::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

} // namespace maquillage
