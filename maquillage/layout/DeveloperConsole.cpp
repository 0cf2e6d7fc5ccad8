/*
 * Keeps a bounded list of log lines under one lock and copies the more serious ones to the
 * program's log.
 */
#include "maquillage/layout/DeveloperConsole.h"

namespace maquillage
{

DeveloperConsole& DeveloperConsole::getInstance()
{
    static DeveloperConsole console;
    return console;
}

void DeveloperConsole::log (const juce::String& text, int level, bool)
{
    // A level below 0 or above error is stored as plain.
    const auto knownLevel = juce::isPositiveAndNotGreaterThan (level, (int) error) ? level : (int) plain;

    {
        const std::scoped_lock guard (lock);

        // A skin that logs on every layout pass must not grow the process without bound.
        if (lines.size() >= maxLines)
            lines.removeRange (0, maxLines / 4);

        lines.add ({ text, knownLevel });
    }

    // Runs after the lock is released, so a slow logger does not hold up other users of the
    // console.
    if (knownLevel >= warning)
        juce::Logger::writeToLog ("skin: " + text);
}

juce::Array<DeveloperConsole::Line> DeveloperConsole::getLines() const
{
    const std::scoped_lock guard (lock);
    // The copy is made under the lock, so the caller can walk it while others log.
    return lines;
}

void DeveloperConsole::clear()
{
    const std::scoped_lock guard (lock);
    lines.clear();
}

} // namespace maquillage
