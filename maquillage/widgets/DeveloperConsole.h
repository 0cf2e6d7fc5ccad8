#pragma once

#include "base/vice/MessageListener.h"
#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>

namespace maquillage
{

/** The skin engine's developer log: what the skin loader, the skin sources, the action manager and
    the scripts have to tell a skin author, one line each, coloured by level, in a read-only text
    view. One per process; it collects lines whether or not it is ever shown (the application never
    shows it). Lines logged on other threads are posted and appended on the message thread, in the
    order each thread logged them. */
class DeveloperConsole : public juce::Component,
                         public vice::MessageListener,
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

    /** Puts the console on the desktop as a window of its own, or takes it off. Needs a display;
        without one it does nothing. Message thread only. */
    void showWindow (bool shouldShow);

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

    // juce::Component
    void resized() override;
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    DeveloperConsole();

    void append (const Line& line, bool bringForward);
    void appendToOutput (const juce::String& text, int level);
    void refreshOutputWhenShowing();
    void rebuildOutput();

    juce::TextEditor output;
    bool showOnLog = true;

    // The view is filled only while the console shows: the application never shows it, and a
    // skin that logs on every layout pass must not pay for a text layout it never sees.
    bool outputStale = false;

    mutable std::mutex linesLock;
    juce::Array<Line> lines;

    JUCE_DECLARE_NON_COPYABLE (DeveloperConsole)
};

} // namespace maquillage
