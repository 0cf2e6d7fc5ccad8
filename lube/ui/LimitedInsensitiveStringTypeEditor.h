#pragma once

#include "lube/model/LimitedInsensitiveStringType.h"
#include "lube/ui/StringValueEditor.h"

namespace lube
{

/** The one-line editor of limited case-insensitive text values; it takes at most 256 characters. */
class LimitedInsensitiveStringType::Editor : public StringValueEditor
{
public:
    Editor();

protected:
    void store (const juce::String& text, Value& value) override { storeBy<LimitedInsensitiveStringType> (text, value); }
};

} // namespace lube
