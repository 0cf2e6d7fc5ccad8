#pragma once

#include "lube/model/TextType.h"
#include "lube/ui/StringTypeEditor.h"

namespace lube
{

/** The multi-line, word-wrapped editor of text values; line breaks are kept. */
class TextType::Editor : public StringType::Editor
{
public:
    Editor();

protected:
    void store (const juce::String& text, Value& value) override { storeBy<TextType> (text, value); }
};

} // namespace lube
