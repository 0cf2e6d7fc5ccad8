// Lexing of outside text: the value lexer and a lexer of every token class, over token streams
// on string, memory and compressed-stream sources.
#include "lube/text/InputStreamTextSource.h"
#include "lube/text/MemoryTextSource.h"
#include "lube/text/StringTextSource.h"
#include "lube/text/TokenStreamInternals.h"
#include "lube/text/ValueScanner.h"

#include <cstdint>
#include <cstdlib>

namespace lube_text_fuzz
{

/** Every token class of the lexer, with quote and escape characters that input cannot predict. */
class EveryClass : public lube::Scanner
{
public:
    EveryClass (juce::juce_wchar quote, juce::juce_wchar escape) : Scanner (-1, -2)
    {
        setSeparators (" \t\n");
        addLiterals (1, { "<", "<=", "<<", "x" });
        addSymbol (2, 0xe9);
        addIntegerClass (3);
        addUnsignedIntegerClass (4);
        addRealClass (5);
        addHexIntegerClass (6);
        addHexByteClass (7);
        addIdentifierClass (8);
        addQuotedStringClass (9, quote, escape);
    }
};

void check (bool condition)
{
    if (! condition)
        std::abort();
}

/** Drains the stream the way parsers do: peeks ahead by a varying distance, then consumes.
    Every token but the last consumes input, so there are no more tokens than characters. */
void drain (lube::TextSource& source, lube::Scanner& scanner, const uint8_t* data, size_t size, size_t maxCharacters)
{
    lube::TokenStream stream (new lube::TokenStreamInternals (source, scanner));
    juce::String text;
    size_t count = 0;

    for (;; ++count)
    {
        check (count <= maxCharacters);
        const auto ahead = 1 + (size > 0 ? data[count % size] % 3 : 0);
        const auto peeked = stream->peekToken ((int) ahead);
        const auto first = stream->peekToken (1);
        const auto number = stream->nextToken (text);
        check (number == first);

        if (number == scanner.getEndToken())
        {
            check (peeked == number);
            break;
        }
    }
}

} // namespace lube_text_fuzz

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    const auto mode = data[0] % 4;
    const auto quote = (juce::juce_wchar) data[1];
    data += 2;
    size -= 2;

    static auto& values = lube::ValueScanner::getInstance();
    lube_text_fuzz::EveryClass every (quote, quote < 0x80 ? (juce::juce_wchar) '\\' : (juce::juce_wchar) (quote + 1));
    lube::Scanner& scanner = mode % 2 == 0 ? (lube::Scanner&) values : every;

    if (mode < 2)
    {
        lube::MemoryTextSource source (data, size);
        lube_text_fuzz::drain (source, scanner, data, size, size);
    }
    else if (mode == 2 && juce::CharPointer_UTF8::isValidString ((const char*) data, (int) size))
    {
        lube::StringTextSource source (juce::String::fromUTF8 ((const char*) data, (int) size), size > 0 ? data[0] % 4 : 0, -1);
        lube_text_fuzz::drain (source, scanner, data, size, size);
    }
    else
    {
        auto* stream = new juce::MemoryInputStream (data, size, false);
        lube::InputStreamTextSource source (core::Owned<juce::InputStream> (stream), 1, 64);
        // Deflate expands at most about 1032 times.
        lube_text_fuzz::drain (source, scanner, data, size, size * 1100 + 64);
    }

    return 0;
}
