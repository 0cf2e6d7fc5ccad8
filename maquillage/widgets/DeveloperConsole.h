#pragma once

#include "base/vice/MessageListener.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/TextEditorWithHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>

namespace maquillage
{

class DeveloperConsoleToolbarItemFactory;

/** The skin engine's developer log: what the skin loader, the skin sources, the action manager and
    the scripts have to tell a skin author, one line each, coloured by level, in a read-only text
    view. One per process; it collects lines whether or not it is ever shown (the application never
    shows it). Lines logged on other threads are posted and appended on the message thread, in the
    order each thread logged them.

    Shown, it is also the skin author's script prompt: a line typed into its command line runs in
    the skin's script context and its result is logged. It runs only what the user types. A toolbar
    clears the log, reloads the skin and searches the log. */
class DeveloperConsole : public juce::Component,
                         public vice::MessageListener,
                         public juce::TextEditor::Listener,
                         public juce::Button::Listener,
                         private juce::AsyncUpdater,
                         private juce::DeletedAtShutdown,
                         private LiveInstanceCount<DeveloperConsole>
{
public:
    enum Level
    {
        plain = 0,   ///< echo of typed lines and their results
        info = 1,    ///< script output, call stacks, help
        debug = 2,   ///< script debugger connections
        warning = 3, ///< unknown style classes and properties, unregistered controls
        error = 4    ///< script errors, failed assertions, broken skin documents
    };

    struct Line
    {
        juce::String text;
        int level = plain;
    };

    /** The process-wide console, made on first use. Any thread. */
    static DeveloperConsole& getInstance();

    /** The console when it exists, else null. Any thread. */
    static DeveloperConsole* getInstanceWithoutCreating();

    /** Deletes the console (the layout manager's destructor does; the toolkit's shutdown deletes one
        left over); the next log makes a new one, with show on log set. Message thread only. */
    static void deleteInstance();

    ~DeveloperConsole() override;

    /** Appends one line in the level's colour (light grey for a level outside 0..4). bringForward
        also raises a shown console, as an error line does. Any thread. */
    void log (const juce::String& text, int level, bool bringForward = false);

    /** When set (as at construction), every line shows the console, and an error line raises it
        and gives it the keyboard focus. The layout manager clears it. Message thread only. */
    void setShowOnLog (bool shouldShow) noexcept { showOnLog = shouldShow; }
    bool isShowingOnLog() const noexcept { return showOnLog; }

    /** Shows the console in the developer window (made on first use), or hides that window.
        Needs a display to appear on the desktop. Message thread only. */
    void showWindow (bool shouldShow);

    /** Shows the window when the console is not visible, else hides it. Message thread only. */
    void toggleWindow();

    /** Runs the line as the user typed it: echoes it, runs it in the skin's script context and
        waits for it, and logs a non-empty result. Message thread only. */
    void runTypedLine (const juce::String& line);

    /** Selects the first occurrence of the text in the log (the end of the log when there is
        none), and remembers it for searchNext. Message thread only. */
    void search (const juce::String& text);

    /** Selects the next occurrence of the last search text after the last match; with none, the
        selection stays at the end of the log. Message thread only. */
    void searchNext();

    /** The selected part of the log, as characters. Message thread only. */
    juce::Range<int> getSearchMatch() const noexcept { return lastMatch; }

    TextEditorWithHistory& getCommandLine() noexcept { return commandLine; }
    juce::Toolbar& getToolbar() noexcept { return toolbar; }

    /** The lines kept, oldest first (at most maxLines). Any thread. */
    juce::Array<Line> getLines() const;

    /** Forgets every line. Message thread only. */
    void clear();

    /** The read-only view of the lines, brought up to date. Message thread only. */
    const juce::TextEditor& getOutput();

    /** The text colour of a level's lines. */
    static juce::Colour colourForLevel (int level);

    static constexpr int maxLines = 2000;

    using LiveInstanceCount<DeveloperConsole>::getLiveInstanceCount;

    // vice::MessageListener
    void handleMessage (const vice::MessageListener::Message& message) override;

    // juce::TextEditor::Listener (the command line and the search box)
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    // juce::Button::Listener (the toolbar buttons)
    void buttonClicked (juce::Button* button) override;

    // juce::Component
    void resized() override;
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    DeveloperConsole();

    void append (const Line& line, bool bringForward);
    void appendToOutput (const juce::String& text, int level);
    void appendLines (const juce::Array<Line>& linesToShow);
    void refreshOutputWhenShowing();
    void rebuildOutput();
    void bringOutputUpToDate();
    void handleAsyncUpdate() override;
    bool isSearchBox (const juce::TextEditor& editor) const;
    void selectMatch (juce::Range<int> match);

    juce::Toolbar toolbar;
    juce::TextEditor output;
    TextEditorWithHistory commandLine { 50 };
    std::unique_ptr<DeveloperConsoleToolbarItemFactory> itemFactory;
    juce::String lastSearch;
    juce::Range<int> lastMatch;
    bool showOnLog = true;

    // The view is filled only while the console shows: the application never shows it, and a
    // skin that logs on every layout pass must not pay for a text layout it never sees.
    bool outputStale = false;
    juce::Array<Line> unshownLines; // logged while showing, for the next turn of the message loop

    mutable std::mutex linesLock;
    juce::Array<Line> lines;

    JUCE_DECLARE_NON_COPYABLE (DeveloperConsole)
};

} // namespace maquillage
