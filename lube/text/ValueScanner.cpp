#include "lube/text/ValueScanner.h"

namespace lube
{

ValueScanner& ValueScanner::getInstance()
{
    // Built once, under the guard the language gives local statics; destroyed at process exit.
    static ValueScanner instance;
    return instance;
}

ValueScanner::ValueScanner() : Scanner (endOfInput, noMatch)
{
    setSeparators (" \t\n");

    const char* const literals[] = { ",", "`", "#", "@", ";", "=", "[", "]", "{", "}",
                                     ".[", ".]", ".{", ".}", "@[", "@]", "@{", "@}" };
    int token = comma;

    for (const auto* text : literals)
        addLiteral (token++, text);

    addLiteral (hashOpenBracket, "#[");
    addLiteral (hashCloseBracket, "#]");
    addLiteral (hashOpenBrace, "#{");
    addLiteral (hashCloseBrace, "#}");
    addLiteral (percentOpenBracket, "%[");
    addLiteral (percentCloseBracket, "%]");
    addLiteral (percentOpenBrace, "%{");
    addLiteral (percentCloseBrace, "%}");

    const char* const operators[] = { "!=", "==", ">", ">=", "<", "<=",
                                      "*=", "*^", "*/", "*$", "**", "*.", "*~",
                                      "_", "-", "n", "past", "now", "next" };
    token = notEqual;

    for (const auto* text : operators)
        addLiteral (token++, text);

    addLiterals (years, { "Y", "years", "year" });
    addLiterals (months, { "M", "months", "month" });
    addLiterals (weeks, { "W", "weeks", "week" });
    addLiterals (days, { "D", "days", "day" });
    addLiterals (hours, { "h", "hours", "hour" });
    addLiterals (minutes, { "m", "minutes", "minute" });
    addLiterals (seconds, { "s", "seconds", "second" });
    addLiterals (milliseconds, { "ms", "milliseconds", "millisecond" });

    addLiteral (trueWord, "true");
    addLiteral (falseWord, "false");
    addIntegerClass (integer);
    addHexIntegerClass (hexInteger);
    addRealClass (real);
    addQuotedStringClass (quotedText, '"', '\\');
    addIdentifierClass (identifier);
}

bool ValueScanner::selfTest()
{
    // Operator texts of other lexers: "&", "|", "(", "~" and a lone "!" start no value token.
    const Sample samples[] = {
        Sample ("&|<<=").expect (noMatch).expect (endOfInput),
        Sample ("~=").expect (noMatch).expect (endOfInput),
        Sample ("&").expect (noMatch).expect (endOfInput),
        Sample ("&|").expect (noMatch).expect (endOfInput),
        Sample ("&|<>()=").expect (noMatch).expect (endOfInput),
        Sample ("&|<>()=~=!=<=>=").expect (noMatch).expect (endOfInput),
        Sample ("id").expect (identifier).expect (endOfInput),
        Sample ("index").expect (identifier).expect (endOfInput),
        Sample ("true").expect (trueWord).expect (endOfInput),
        Sample ("false").expect (falseWord).expect (endOfInput),
        Sample ("id index true false").expect (identifier).expect (identifier).expect (trueWord).expect (falseWord).expect (endOfInput),
        Sample ("idindextruefalse").expect (identifier).expect (endOfInput),
        Sample ("identifier").expect (identifier).expect (endOfInput),
        Sample ("1234567890").expect (integer).expect (endOfInput),
        Sample ("id=42|index=51&(toto=false|toto=true)&n=28&artist=\"ARTIST\"")
            .expect (identifier).expect (equals).expect (integer).expect (noMatch).expect (endOfInput),
    };

    return checkSamples (*this, samples, std::size (samples));
}

} // namespace lube
