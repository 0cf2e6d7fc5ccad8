#pragma once

#include "lube/model/CaseInsensitiveStringType.h"
#include "lube/ui/StringValueEditor.h"

namespace lube
{

/** The one-line editor of case-insensitive text values. */
class CaseInsensitiveStringType::Editor : public StringValueEditor
{
public:
    /** Edits values of exactly the given type (case-insensitive text by default). */
    explicit Editor (const CaseInsensitiveStringType& editedType = CaseInsensitiveStringType::getInstance());

protected:
    void store (const juce::String& text, Value& value) override { storeBy<CaseInsensitiveStringType> (text, value); }
};

} // namespace lube
