/*
 * Ties the plain text type to its one-line editor and draws and measures its values through the
 * style, so text looks the same wherever the type presents it.
 */
#include "lube/ui/StringTypeEditor.h"

#include "lube/ui/Style.h"

namespace lube
{

StringType::Editor::Editor (const StringType& type)
    : StringValueEditor (type)
{
    // Undoes the multi-line mode set by the TextValueEditor constructor.
    setMultiLine (false);
}

// The plain text type's editing and presentation, kept with its editor.

ValueEditor* StringType::createEditor() const
{
    return new Editor();
}

bool StringType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    // Editors derived from this one, such as the multi-line text editor, match too; null does not.
    return dynamic_cast<Editor*> (editor) != nullptr;
}

void StringType::measure (const ValueData& payload, Extent& extent, const Style& style) const
{
    style.measureText (getText (payload), extent);
}

void StringType::present (const ValueData& payload, juce::Graphics& g, const juce::Rectangle<int>& outerArea,
                          const juce::Rectangle<int>&, const Style& style) const
{
    // The text takes the outer area; the inner rectangle is ignored.
    style.drawText (g, outerArea, getText (payload));
}

} // namespace lube
