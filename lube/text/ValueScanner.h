#pragma once

#include "lube/text/Scanner.h"

namespace lube
{

/** The lexer of the textual form of values: its token numbers are the vocabulary of the value
    parsers of the type library. End of input is -1, text forming no token -2. */
class ValueScanner : public Scanner
{
public:
    enum Token
    {
        endOfInput = -1,
        noMatch = -2,

        comma = 1, backQuote, hash, at, semicolon, equals,
        openBracket, closeBracket, openBrace, closeBrace,
        dotOpenBracket, dotCloseBracket, dotOpenBrace, dotCloseBrace,
        atOpenBracket, atCloseBracket, atOpenBrace, atCloseBrace,
        hashOpenBrace, hashCloseBrace, hashOpenBracket, hashCloseBracket,
        percentOpenBrace, percentCloseBrace, percentOpenBracket, percentCloseBracket,
        notEqual, equalEqual, greater, greaterEqual, less, lessEqual,
        starEquals, starCaret, starSlash, starDollar, starStar, starDot, starTilde,
        underscore, minus, letterN,
        past, now, next,
        years, months, weeks, days, hours, minutes, seconds, milliseconds,
        trueWord, falseWord,
        integer, hexInteger, real, identifier, quotedText
    };

    /** The process-wide value lexer, built on first use (any thread). Scans are not serialised:
        threads that scan with it at the same time must take turns. */
    static ValueScanner& getInstance();

    bool selfTest() override;

private:
    ValueScanner();
};

} // namespace lube
