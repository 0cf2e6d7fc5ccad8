/*
 * Keeps one text in step with the attached value: attaching, a value change and detaching each end
 * in showText, which stores the text and requests a repaint.
 */
#include "lube/ui/TextValueViewer.h"

namespace lube
{

TextValueViewer::TextValueViewer (const juce::String& componentName)
{
    setName (componentName);
    setInterceptsMouseClicks (false, false);
}

void TextValueViewer::valueChanged (Value* value)
{
    showText (textOf (*value));
}

void TextValueViewer::subjectAttached()
{
    showText (textOf (*getSubject()));
}

void TextValueViewer::subjectDetached()
{
    showText ({});
}

void TextValueViewer::showText (const juce::String& newText)
{
    text = newText;
    repaint();
}

} // namespace lube
