/*
 * Cuts texts to the limit and leaves storing them to the TextType instance, while the editor is
 * this type's own.
 */
#include "lube/model/LimitedTextType.h"

#include "lube/ui/LimitedTextTypeEditor.h"

namespace lube
{

const LimitedTextType& LimitedTextType::getInstance()
{
    static const LimitedTextType instance;
    return instance;
}

ValueEditor* LimitedTextType::createEditor() const
{
    return new Editor();
}

bool LimitedTextType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    return dynamic_cast<Editor*> (editor) != nullptr;
}

void LimitedTextType::initialise (ValueData& payload, const juce::String& text) const
{
    // Goes to TextType although the base class is StringType, whose assign replaces line breaks,
    // which a text of several lines has to keep.
    TextType::getInstance().initialise (payload, text.substring (0, StringValueEditor::limitedLength));
}

void LimitedTextType::assign (ValueData& payload, const juce::String& text) const
{
    TextType::getInstance().assign (payload, text.trim().substring (0, StringValueEditor::limitedLength));
}

} // namespace lube
