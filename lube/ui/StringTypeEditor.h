#pragma once

#include "lube/ui/StringValueEditor.h"

namespace lube
{

/** The one-line editor of plain text values; the base of the multi-line text editors. */
class StringType::Editor : public StringValueEditor
{
public:
    /** Edits values of exactly the given type (plain text by default) by the plain text rules. */
    explicit Editor (const StringType& editedType = StringType::getInstance());

protected:
    void store (const juce::String& text, Value& value) override { storeBy<StringType> (text, value); }
};

} // namespace lube
