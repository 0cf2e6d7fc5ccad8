#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** How the colour widgets tell their colour as an edit field would: a hidden text editor, a child
    of the widget, holds the colour's text, and its listeners (the GUI action manager) hear of each
    change of that text. Message thread only. */
class ColourTextReporter
{
public:
    /** Makes the editor a hidden child of the widget. */
    explicit ColourTextReporter (juce::Component& widget);

    /** Null and listeners already present are ignored. */
    void addListener (juce::TextEditor::Listener* listener);

    /** Sets the text without telling the listeners. */
    void setText (const juce::String& text);

    /** When the colour's text differs from the editor's: the editor takes it and, when notifying,
        every listener hears of it, from the last to the first, until the widget dies. True when
        the text changed. */
    bool report (juce::Colour colour, bool notify);

    juce::String getText() const { return editor.getText(); }
    juce::TextEditor& getEditor() noexcept { return editor; }

private:
    juce::Component& widget;
    juce::TextEditor editor;
    juce::Array<juce::TextEditor::Listener*> listeners;
};

} // namespace maquillage
