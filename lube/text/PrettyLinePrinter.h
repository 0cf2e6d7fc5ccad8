#pragma once

#include "lube/text/LineWriter.h"

namespace lube
{

/** Indents every line by its nesting level and hands it on to another line writer. Printing code
    opens an Indent scope around the lines of nested parts. The target must outlive the printer. */
class PrettyLinePrinter : public LineWriter
{
public:
    /** Each level indents by `width` repetitions of `indentation`; the level starts at `level`. */
    PrettyLinePrinter (LineWriter& target, const juce::String& indentation, int width, int level);

    void writeLine (const juce::String& line) override;

    /** Raises the printer's level by one for the scope's lifetime. */
    class Indent
    {
    public:
        explicit Indent (PrettyLinePrinter& printer);
        ~Indent();

        Indent (const Indent&) = delete;
        Indent& operator= (const Indent&) = delete;

    private:
        PrettyLinePrinter* printer;
    };

private:
    LineWriter& target;
    const juce::String indentation;
    const int width;
    int level;

    JUCE_LEAK_DETECTOR (PrettyLinePrinter)
};

} // namespace lube
