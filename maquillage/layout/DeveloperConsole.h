#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace maquillage
{

/** The skin developer's console: warnings and errors of the skin engine, one line each, coloured
    by level. This holds the lines and echoes them to the application log; the window that shows
    them is the developer tools' own. Any thread. */
class DeveloperConsole
{
public:
    enum Level
    {
        plain = 0,
        info = 1,
        debug = 2,
        warning = 3,
        error = 4
    };

    struct Line
    {
        juce::String text;
        int level = plain;
    };

    /** The process-wide console, made on first use. Any thread. */
    static DeveloperConsole& getInstance();

    /** Appends one line; levels outside 0..4 count as plain. bringForward asks a shown console to
        come to the front. Any thread. */
    void log (const juce::String& text, int level, bool bringForward = false);

    /** The lines kept, oldest first (at most maxLines). Any thread. */
    juce::Array<Line> getLines() const;

    /** Forgets every line. Any thread. */
    void clear();

    static constexpr int maxLines = 2000;

private:
    DeveloperConsole() = default;

    mutable std::mutex lock;
    juce::Array<Line> lines;
};

} // namespace maquillage
