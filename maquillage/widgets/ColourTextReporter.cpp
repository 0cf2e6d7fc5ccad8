/*
 * Mirrors a widget's colour as text in a hidden editor and calls the listeners itself, as the
 * editor's own notifications are switched off.
 */
#include "maquillage/widgets/ColourTextReporter.h"

namespace maquillage
{

ColourTextReporter::ColourTextReporter (juce::Component& owner)
    : widget (owner)
{
    widget.addChildComponent (editor);
}

void ColourTextReporter::addListener (juce::TextEditor::Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void ColourTextReporter::setText (const juce::String& text)
{
    editor.setText (text, false);
}

bool ColourTextReporter::report (juce::Colour colour, bool notify)
{
    const auto text = colour.toString();

    if (editor.getText() == text)
        return false;

    editor.setText (text, false);

    if (! notify)
        return true;

    // A listener may delete the widget and this reporter with it, so alive is tested before the
    // members are touched again.
    const juce::Component::SafePointer<juce::Component> alive (&widget);

    for (int i = listeners.size(); --i >= 0 && alive != nullptr;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->textEditorTextChanged (editor);

    return true;
}

} // namespace maquillage
