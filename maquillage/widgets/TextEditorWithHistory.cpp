#include "maquillage/widgets/TextEditorWithHistory.h"

namespace maquillage
{

TextEditorWithHistory::TextEditorWithHistory (int maximum) : maximumLines (juce::jmax (1, maximum))
{
    setMultiLine (false);
    setReturnKeyStartsNewLine (false);
    setWantsKeyboardFocus (true);
    addListener (this);
}

TextEditorWithHistory::~TextEditorWithHistory()
{
    removeListener (this);
}

bool TextEditorWithHistory::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey)
    {
        recall (-1);
        return true;
    }

    if (key == juce::KeyPress::downKey)
    {
        recall (1);
        return true;
    }

    return juce::TextEditor::keyPressed (key);
}

void TextEditorWithHistory::recall (int step)
{
    // The arrows are taken even with nothing to recall: in a single-line editor they would only
    // move the caret to an end of the line.
    if (history.isEmpty())
        return;

    position = juce::jlimit (0, history.size(), position + step);
    setText (history[position], juce::sendNotification);
}

void TextEditorWithHistory::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Empty lines and repeats are kept too, so the arrows step through exactly what was typed.
    history.add (getText());

    if (history.size() > maximumLines)
        history.removeRange (0, history.size() - maximumLines);

    position = history.size();
    clear();
}

} // namespace maquillage
