/*
 * Puts an input filter on the label's text editor.
 */
#include "engine/packs/PackBpmLabel.h"

#include "engine/packs/PackChoices.h"

namespace marlowfen_engine
{

namespace pack_bpm_label
{

struct TempoFilter : juce::TextEditor::InputFilter
{
    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override
    {
        return PackChoices::filterBpmText (newInput);
    }
};

} // namespace pack_bpm_label

PackBpmLabel::PackBpmLabel()
{
    // One click starts editing, and losing the focus keeps the typed text.
    setEditable (true, true, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

juce::TextEditor* PackBpmLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    // The editor owns the filter and deletes it, so each new editor needs its own.
    editor->setInputFilter (new pack_bpm_label::TempoFilter(), true);
    return editor;
}

} // namespace marlowfen_engine
