/*
 * Supplies the multi-line text type's editor and its storage, where initialise and assign share
 * put, so both work whether or not the payload already holds a string.
 */
#include "lube/model/TextType.h"

#include "lube/ui/TextTypeEditor.h"

namespace lube
{

const TextType& TextType::getInstance()
{
    static const TextType instance;
    return instance;
}

ValueEditor* TextType::createEditor() const
{
    return new Editor();
}

bool TextType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    // A null editor gives false.
    return dynamic_cast<Editor*> (editor) != nullptr;
}

void TextType::initialise (ValueData& payload, const juce::String& text) const
{
    put (payload, text);
}

void TextType::assign (ValueData& payload, const juce::String& text) const
{
    put (payload, text);
}

void TextType::put (ValueData& payload, const juce::String& text)
{
    // Overwriting the existing string keeps the payload's pointer; a new string is allocated only
    // when there is none.
    if (auto* stored = get (payload))
        *stored = text;
    else
        payload.setPointer (new juce::String (text));
}

} // namespace lube
