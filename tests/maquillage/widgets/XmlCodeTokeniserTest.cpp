#include "maquillage/widgets/XmlCodeTokeniser.h"
#include "base/vice/TextUtilities.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace XmlCodeTokeniserTest
{

/** Tokenises the whole text as the code view does, checking on the way that every token moves
    forward and none reads past the end; each token as "class:text". */
juce::StringArray tokenise (const juce::String& text)
{
    juce::CodeDocument document;
    document.replaceAllContent (text);
    XmlCodeTokeniser tokeniser;
    juce::CodeDocument::Iterator source (document);
    juce::StringArray tokens;
    const auto length = document.getNumCharacters();
    const auto content = document.getAllContent();
    const auto characters = content.toUTF32(); // token texts without a scan per token

    while (! source.isEOF())
    {
        source.skipWhitespace();
        const auto start = source.getPosition();

        if (source.isEOF())
            break;

        const auto type = tokeniser.readNextToken (source);
        const auto end = source.getPosition();

        // The end of the text is a token that takes nothing (an empty last line is no EOF yet).
        if (end == start && type == XmlCodeTokeniser::tokenType_error && source.peekNextChar() == 0)
            break;

        if (end <= start || end > length)
        {
            ADD_FAILURE() << "token at " << start << " ended at " << end << " of " << length;
            break;
        }

        tokens.add (juce::String (type) + ":"
                    + juce::String (characters + start, characters + end).trimEnd());
    }

    return tokens;
}

TEST (XmlCodeTokeniser, SplitsTextIntoTheClassesOfCFamilyRules)
{
    struct Case
    {
        const char* text;
        juce::StringArray tokens;
    };

    const Case cases[] = {
        { "0x1F", { "4:0x1F" } },
        { "0xg", { "0:0", "3:xg" } }, // no hexadecimal digit: not a number
        { "1e", { "0:1", "3:e" } },   // the exponent needs a digit
        { "1e5 1.5 2f .5 1.5e-3F", { "5:1e5", "5:1.5", "5:2f", "5:.5", "5:1.5e-3F" } },
        { "017 09 42u 7L", { "4:017", "4:09", "4:42u", "4:7L" } },
        { "12ab", { "0:1", "0:2", "3:ab" } }, // a literal may not run into a letter
        { "x-y", { "3:x", "7:-y" } },
        { "-5 -= --", { "4:-5", "7:-=", "7:--" } },
        { "@end @property id if wchar_t _a@b", { "3:@end", "2:@property", "2:id", "2:if", "3:wchar_t", "3:_a@b" } },
        { "namespace reinterpret_cast reinterpret_casts", { "2:namespace", "2:reinterpret_cast", "3:reinterpret_casts" } },
        { "If NULL", { "3:If", "3:NULL" } },
        { "<!-- a -->", { "7:<", "7:!", "7:--", "3:a", "7:--", "7:>" } },
        { "<a href=\"x y\"/>", { "7:<", "3:a", "3:href", "7:=", "6:\"x y\"", "7:/", "7:>" } },
        { "'it\\'s' \"ends", { "6:'it\\'s'", "6:\"ends" } },
        { "/* never closed <a>", { "1:/* never closed <a>" } },
        { "/**/x // rest <b>\ny", { "1:/**/", "3:x", "1:// rest <b>", "3:y" } },
        { "# pre <c>\nz", { "10:# pre <c>", "3:z" } },
        { "<<= << <= >>= | || &= ^^", { "7:<<=", "7:<<", "7:<=", "7:>>=", "7:|", "7:||", "7:&=", "7:^^" } },
        { "+ ++ += * *= % != = == ? ~ / /=", { "7:+", "7:++", "7:+=", "7:*", "7:*=", "7:%", "7:!=", "7:=", "7:==", "7:?", "7:~", "7:/", "7:/=" } },
        { "(){}[] ,;: a.b", { "8:(", "8:)", "8:{", "8:}", "8:[", "8:]", "9:,", "9:;", "9::", "3:a", "9:.", "3:b" } },
        { "$ \\", { "0:$", "0:\\" } },
        { "<a/>\n", { "7:<", "3:a", "7:/", "7:>" } }, // a last line break leaves an empty last line
        { "<![CDATA[ x", { "7:<", "7:!", "8:[", "3:CDATA", "8:[", "3:x" } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (tokenise (c.text), c.tokens) << c.text;
    }
}

TEST (XmlCodeTokeniser, ReservedWordsAreLookedUpOnlyInTheListForTheirLength)
{
    for (auto* word : { "do", "asm", "goto", "or_eq", "xor_eq", "continue", "typename", "@interface", "@synthesize" })
        EXPECT_TRUE (XmlCodeTokeniser::isReservedWord (word)) << word;

    for (auto* word : { "", "i", "@end", "@class", "wchar_t", "Return", "nullptr", "reinterpret_cast_" })
        EXPECT_FALSE (XmlCodeTokeniser::isReservedWord (word)) << word;
}

TEST (XmlCodeTokeniser, ColourSchemeNamesEveryClassInOrder)
{
    XmlCodeTokeniser tokeniser;
    const auto scheme = tokeniser.getDefaultColourScheme();
    const std::pair<const char*, juce::uint32> expected[] = {
        { "Error", 0xffcc0000 },         { "Comment", 0xff00aa00 },       { "Keyword", 0xff0000cc },
        { "Identifier", 0xff000000 },    { "Integer literal", 0xff880000 }, { "Float literal", 0xff885500 },
        { "String", 0xff990099 },        { "Operator", 0xff225500 },      { "Bracket", 0xff000055 },
        { "Punctuation", 0xff004400 },   { "Preprocessor Text", 0xff660000 }
    };

    ASSERT_EQ (scheme.types.size(), (int) std::size (expected));

    for (int i = 0; i < scheme.types.size(); ++i)
    {
        EXPECT_EQ (scheme.types.getReference (i).name, expected[i].first);
        EXPECT_EQ (scheme.types.getReference (i).colour.getARGB(), expected[i].second) << expected[i].first;
    }

    EXPECT_EQ (XmlCodeTokeniser::getLiveInstanceCount(), 1);
}

TEST (XmlCodeTokeniser, HostileTextEndsEveryTokenInsideTheDocument)
{
    // What a hand-edited or damaged skin file holds, after the strict UTF-8 reading every skin
    // text goes through (malformed sequences become replacement characters).
    const std::string hostileBytes[] = {
        "\xc0\xaf<a \xe0\x80\xaf=\"\xed\xa0\x80\"/>", // overlong forms and a lone surrogate
        "\xff\xfe<\x80\x81", "<a b='\xf4\x90\x80\x80", "\xe2\x82", "0x\xc3", "1e+\xe2\x82\xac",
    };

    for (const auto& bytes : hostileBytes)
    {
        const auto text = vice::textFromOutside (bytes.data(), bytes.size(), vice::InvalidUtf8::replace);
        ASSERT_TRUE (text.has_value());
        EXPECT_FALSE (tokenise (*text).isEmpty());
    }

    // Markup cut short in every way a token can be left open; and a megabyte of it, ending in
    // an open comment.
    const juce::String row = "<row id=\"r\" width=\"12.5e3\" x=-0x1Fu><!-- note --><![CDATA[ a<b ]]></row>\n";

    const std::pair<const char*, const char*> endings[] = {
        { "<!-- open", "3:open" }, { "<![CDATA[ open", "3:open" }, { "\"open", "6:\"open" }, { "/* open", "1:/* open" },
        { "/*/", "1:/*/" },        { "'\\", "6:'\\" },        { "0x", "3:x" },           { "1e", "3:e" },
        { "-", "7:-" },            { ".", "9:." },
    };

    for (const auto& [ending, last] : endings)
    {
        const auto tokens = tokenise (row + ending);
        ASSERT_FALSE (tokens.isEmpty());
        EXPECT_EQ (tokens[tokens.size() - 1], last) << ending;
    }

    const auto megabyte = juce::String::repeatedString (row, 1024 * 1024 / row.length() + 1);

    const auto tokens = tokenise (megabyte + "/* open <row");
    EXPECT_EQ (tokens[tokens.size() - 1], "1:/* open <row");
}

} // namespace XmlCodeTokeniserTest
