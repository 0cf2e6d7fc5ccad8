/*
 * Turns version texts into three numbers and a stage, and back. Reading comes in two strengths:
 * fromString takes whatever numbers it finds between dots, while parse walks a Cursor over the
 * text and refuses anything left over. The stage is kept as plain text, and the printed stage
 * number, suffix and name are derived by searching it for words. parse checks stage names through
 * getStageName, so changing the stage tests also changes which texts it accepts.
 */
#include "services/version/Version.h"

#include <limits>

namespace program
{

namespace version_text
{

const char* const sixtyFourBits = " (64bits)";

/** The whole number at the start of the text as juce::String reads one (blanks, a sign, digits),
    held at the limits of 32 bits instead of overflowing. */
std::int32_t readLeadingInt (juce::String::CharPointerType text)
{
    text.incrementToEndOfWhitespace();
    const bool negative = *text == '-';

    if (*text == '-' || *text == '+')
        ++text;

    std::int64_t number = 0;

    // Capping at 4294967296 after each digit keeps number * 10 well within 64 bits, yet still
    // outside the 32-bit range, so "99999999999" ends as 2147483647 and "-99999999999" as
    // -2147483648.
    for (; text.isDigit(); ++text)
        number = juce::jmin<std::int64_t> (number * 10 + (*text - '0'), std::int64_t (1) << 32);

    number = negative ? -number : number;
    return (std::int32_t) juce::jlimit<std::int64_t> (std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max(), number);
}

/** The pieces between dots; an empty text has none, and empty pieces count. */
juce::StringArray splitAtDots (const juce::String& text)
{
    juce::StringArray pieces;

    if (text.isEmpty())
        return pieces;

    // "1..2" gives "1", "" and "2". The rest after the last dot is added even when empty, so "1."
    // gives "1" and "".
    for (int start = 0;;)
    {
        const int dot = text.indexOfChar (start, '.');

        if (dot < 0)
        {
            pieces.add (text.substring (start));
            return pieces;
        }

        pieces.add (text.substring (start, dot));
        start = dot + 1;
    }
}

/** The number at the end of the text: 0 when it ends in no digit or the number needs more than
    nine digits. */
int trailingNumber (const juce::String& text)
{
    int start = text.length();

    while (start > 0 && juce::CharacterFunctions::isDigit (text[start - 1]))
        --start;

    // For "Beta12" the length is 6 and start stops at 4, which leaves 2 digits and the number 12.
    // Nine digits reach 999999999 at most, which fits an int.
    const int digits = text.length() - start;
    return digits == 0 || digits > 9 ? 0 : text.substring (start).getIntValue();
}

juce::String stageOfNumber (std::int32_t number)
{
    switch (number)
    {
        case 0:  return "Alpha";
        case 1:  return "Beta";
        case 2:  return "RC";
        default: return "Release";
    }
}

/** Reads a text from left to right for the strict parser. */
struct Cursor
{
    juce::String::CharPointerType p;

    bool skip (const char* literal)
    {
        auto q = p;

        for (; *literal != 0; ++literal, ++q)
            if (*q != (juce::juce_wchar) (unsigned char) *literal)
                return false;

        // The position moves only after a full match, so after a failed skip another form can be
        // tried from the same place. A text that ends early fails at its terminator and is not
        // read past.
        p = q;
        return true;
    }

    /** One to nine digits. */
    bool number (std::int32_t& value)
    {
        int digits = 0;
        std::int32_t result = 0;

        for (; p.isDigit(); ++p, ++digits)
        {
            // A tenth digit is refused before it is added, so result cannot overflow. The position
            // has moved by then, which is harmless because parse gives up on a failed number.
            if (digits == 9)
                return false;

            result = result * 10 + (std::int32_t) (*p - '0');
        }

        value = result;
        return digits > 0;
    }

    /** Letters followed by digits, as a stage text is written. */
    juce::String word()
    {
        const auto start = p;

        // The bound of 128 admits ASCII letters only. A blank ends the word, so a following "
        // (64bits)" is left for the caller.
        while (p.isLetter() && *p < 128)
            ++p;

        while (p.isDigit())
            ++p;

        return juce::String (start, p);
    }
};

} // namespace version_text

Version::Version (const juce::String& text) : Version (fromString (text)) {}

Version::Version (std::int32_t majorNumber, std::int32_t minorNumber, std::int32_t buildNumber, const juce::String& stageText)
    : major (majorNumber), minor (minorNumber), build (buildNumber), stage (stageText)
{
}

Version Version::fromString (const juce::String& text)
{
    using namespace version_text;
    const auto pieces = splitAtDots (text);
    Version result;

    // Callers check the piece count first, so missing pieces keep their defaults: "1.2" becomes
    // 1.2.0 with an empty stage. Pieces after the fifth are ignored.
    auto numberAt = [&pieces] (int index) { return readLeadingInt (pieces[index].getCharPointer()); };

    if (pieces.size() > 0) result.major = numberAt (0);
    if (pieces.size() > 1) result.minor = numberAt (1);
    if (pieces.size() > 2) result.build = numberAt (2);
    if (pieces.size() > 3) result.stage = stageOfNumber (numberAt (3));
    if (pieces.size() > 4) result.stage << juce::String (numberAt (4));

    return result;
}

bool Version::parse (const juce::String& text, Version& result)
{
    using namespace version_text;
    Cursor cursor { text.getCharPointer() };
    // Filled in place of result, so that a failure halfway leaves the caller's value untouched.
    Version parsed;

    if (! (cursor.number (parsed.major) && cursor.skip (".") && cursor.number (parsed.minor)
           && cursor.skip (".") && cursor.number (parsed.build)))
        return false;

    if (cursor.skip ("."))
    {
        std::int32_t stageNumber = 0;

        if (! cursor.number (stageNumber) || stageNumber > 3)
            return false;

        parsed.stage = stageOfNumber (stageNumber);

        // A release prints no stage number after its 3; the other stages print only numbers above 0.
        if (stageNumber < 3 && cursor.skip ("."))
        {
            std::int32_t stageCount = 0;

            if (! cursor.number (stageCount) || stageCount == 0)
                return false;

            parsed.stage << juce::String (stageCount);
        }
    }
    else if (! cursor.p.isEmpty() && ! juce::String (cursor.p).startsWith (sixtyFourBits) && cursor.skip (" "))
    {
        // The stage name form; a release prints an empty name.
        parsed.stage = cursor.word();

        // "1.2.3 " is therefore a release, while "1.2.3 (64bits)" does not enter this branch and
        // keeps an empty stage. A word that passes no alpha, beta or candidate test gets an empty
        // name back and is refused, and so is a written-out "Release".
        if (parsed.stage.isEmpty())
            parsed.stage = "Release";
        else if (parsed.getStageName (true) != parsed.stage)
            return false;
    }

    cursor.skip (sixtyFourBits);

    // Whatever no step consumed makes the text invalid: "1.2.3.3.1" fails here with ".1" left
    // over.
    if (! cursor.p.isEmpty())
        return false;

    result = parsed;
    return true;
}

bool Version::hasSameNumbers (const Version& other) const noexcept
{
    // Unlike operator==, this treats 1.2.3 Beta and 1.2.3 RC as the same.
    return major == other.major && minor == other.minor && build == other.build;
}

bool Version::isAlpha() const            { return stage.contains ("Alpha"); }
bool Version::isBeta() const             { return stage.contains ("Beta") || stage.contains ("Preview"); }
bool Version::isReleaseCandidate() const { return stage.contains ("RC"); }
bool Version::isRelease() const          { return stage.contains ("Release"); }

juce::String Version::getStageNumberSuffix() const
{
    if (! (isAlpha() || isBeta() || isReleaseCandidate()))
        return {};

    const int number = version_text::trailingNumber (stage);
    return number > 0 ? "." + juce::String (number) : juce::String();
}

juce::String Version::getStageNumber() const
{
    // The first test that matches decides. "Beta4" gives "1.4", which fromString reads back as
    // Beta4; "Preview2" gives "1.2" and so comes back as Beta2.
    if (isAlpha())            return "0" + getStageNumberSuffix();
    if (isBeta())             return "1" + getStageNumberSuffix();
    if (isReleaseCandidate()) return "2" + getStageNumberSuffix();
    if (isRelease())          return "3";
    return {};
}

juce::String Version::getStageName (bool full) const
{
    if (isAlpha())            return full ? stage : "Alpha";
    if (isBeta())             return full ? stage : "Beta";
    if (isReleaseCandidate()) return full ? stage : "RC";
    return {};
}

juce::String Version::toString (bool withStage, bool stageAsNumber, bool with64Bits) const
{
    juce::String text;
    text << major << "." << minor << "." << build;

    // The separator is printed even when the name is empty, so a release by name is "1.2.3 " with
    // a trailing blank, which parse relies on to recognise it.
    if (withStage)
        text << (stageAsNumber ? "." + getStageNumber() : " " + getStageName (true));

    if (with64Bits)
        text << version_text::sixtyFourBits;

    return text;
}

} // namespace program
