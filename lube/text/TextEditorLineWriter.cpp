#include "lube/text/TextEditorLineWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

TextEditorLineWriter::TextEditorLineWriter (juce::TextEditor& e) : editor (e) {}

void TextEditorLineWriter::writeLine (const juce::String& line)
{
    editor.moveCaretToEnd();
    editor.insertTextAtCaret (line);
    editor.insertTextAtCaret ("\n");
}

} // namespace lube
