#pragma once

#include "lube/model/LimitedTextType.h"
#include "lube/ui/StringTypeEditor.h"

namespace lube
{

/** The multi-line, word-wrapped editor of limited text values; it takes at most 256 characters. */
class LimitedTextType::Editor : public StringType::Editor
{
public:
    Editor();

protected:
    void store (const juce::String& text, Value& value) override { storeBy<LimitedTextType> (text, value); }
};

} // namespace lube
