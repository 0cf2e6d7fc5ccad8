#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace maquillage
{

/** Colours the skin's XML sources in the layout debug window's code view with C-family lexical
    rules: tag and attribute names come out as identifiers, brackets, slashes and equals signs as
    operators, attribute values as strings. It holds no state; every read stays inside the
    document, however the text ends (unterminated comments and strings run to its end). */
class XmlCodeTokeniser : public juce::CodeTokeniser, private LiveInstanceCount<XmlCodeTokeniser>
{
public:
    enum TokenType
    {
        tokenType_error = 0,
        tokenType_comment,
        tokenType_keyword,
        tokenType_identifier,
        tokenType_integer,
        tokenType_float,
        tokenType_string,
        tokenType_operator,
        tokenType_bracket,
        tokenType_punctuation,
        tokenType_preprocessor
    };

    XmlCodeTokeniser() = default;

    int readNextToken (juce::CodeDocument::Iterator& source) override;
    juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    /** Whether the word is reserved: only words of 2 to 16 characters are, each looked up in the
        list for its length. */
    static bool isReservedWord (const juce::String& word);

    using LiveInstanceCount<XmlCodeTokeniser>::getLiveInstanceCount;

private:
    JUCE_DECLARE_NON_COPYABLE (XmlCodeTokeniser)
};

} // namespace maquillage
