/*
 * Numbers the tokens that the scanner reports and the parsers compare against.
 */
#pragma once

namespace control
{

/** Token kinds of the control scanner, shared by every control text parser. */
enum ControlToken
{
    endOfText = -1,
    noMatch = -2,
    // Real kinds start at 1 and the two special results are negative. Keep 0 free: the Real value
    // type passes 0 as its bracket kind to mean that it has no bracket.
    dot = 1,
    at = 2,
    star = 3,
    tilde = 4,
    quote = 5,
    openParen = 6,
    closeParen = 7,
    openBracket = 8,
    closeBracket = 9,
    openBrace = 10,
    closeBrace = 11,
    dotBrace = 12,
    dotBracket = 13,
    dotEquals = 14,
    equalsEquals = 15,
    keywordNil = 16,
    keywordApp = 17,
    keywordCat = 18,
    keywordCmd = 19,
    keywordMod = 20,
    keywordReg = 21,
    keywordFam = 22,
    keywordDev = 23,
    keywordGrp = 24,
    keywordCtl = 25,
    keywordTrue = 26,
    keywordFalse = 27,
    keywordTh = 28,
    decimalInteger = 30,
    hexInteger = 31,
    realNumber = 32,
    identifier = 33
};

} // namespace control
