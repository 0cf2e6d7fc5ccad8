// Skin sources shown in the code view come from files anyone may edit: the tokeniser reads any
// text to its end, every token moving forward and ending inside the document.
#include "maquillage/widgets/XmlCodeTokeniser.h"
#include "base/vice/TextUtilities.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = vice::textFromOutside (reinterpret_cast<const char*> (data), size, vice::InvalidUtf8::replace);

    if (! text)
        return 0;

    juce::CodeDocument document;
    document.replaceAllContent (*text);
    const auto length = document.getNumCharacters();
    maquillage::XmlCodeTokeniser tokeniser;
    juce::CodeDocument::Iterator source (document);

    for (;;)
    {
        source.skipWhitespace();

        if (source.isEOF())
            break;

        const auto start = source.getPosition();
        const auto type = tokeniser.readNextToken (source);
        const auto end = source.getPosition();

        // The end of the text is a token that takes nothing (an empty last line is no EOF yet).
        if (end == start && type == maquillage::XmlCodeTokeniser::tokenType_error && source.peekNextChar() == 0)
            break;

        if (end <= start || end > length || type < 0 || type > maquillage::XmlCodeTokeniser::tokenType_preprocessor)
            __builtin_trap();
    }

    return 0;
}
