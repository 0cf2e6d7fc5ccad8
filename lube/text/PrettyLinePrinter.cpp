/*
 * Prefixes each line with the current level's indentation and forwards it; Indent scopes move that
 * shared level up and back down.
 */
#include "lube/text/PrettyLinePrinter.h"

#include <limits>

namespace lube
{

PrettyLinePrinter::PrettyLinePrinter (LineWriter& t, const juce::String& i, int w, int l)
    : target (t), indentation (i), width (w), level (l)
{
}

void PrettyLinePrinter::writeLine (const juce::String& line)
{
    // 64-bit so that extreme widths or levels cannot overflow into a bogus positive count.
    const auto repetitions = (juce::int64) level * (juce::int64) width;

    // A zero or negative product leaves the line unindented; level 2 with width 4 repeats the
    // indentation 8 times.
    if (repetitions <= 0)
    {
        target.writeLine (line);
        return;
    }

    const auto count = (int) juce::jmin<juce::int64> (repetitions, std::numeric_limits<int>::max());
    target.writeLine (juce::String::repeatedString (indentation, count) + line);
}

PrettyLinePrinter::Indent::Indent (PrettyLinePrinter& p) : printer (&p)
{
    ++printer->level;
}

PrettyLinePrinter::Indent::~Indent()
{
    --printer->level;
}

} // namespace lube
