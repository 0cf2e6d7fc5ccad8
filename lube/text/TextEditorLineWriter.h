#pragma once

#include "lube/text/LineWriter.h"

namespace juce
{
class TextEditor;
}

namespace lube
{

/** Appends each line and a line feed at the end of a text editor's text, wherever its caret was.
    Message thread only; the editor must outlive the writer. */
class TextEditorLineWriter : public LineWriter
{
public:
    explicit TextEditorLineWriter (juce::TextEditor& editor);

    void writeLine (const juce::String& line) override;

private:
    juce::TextEditor& editor;

    JUCE_LEAK_DETECTOR (TextEditorLineWriter)
};

} // namespace lube
