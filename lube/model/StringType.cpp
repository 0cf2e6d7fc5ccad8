#include "lube/model/StringType.h"

#include "base/vice/TextUtilities.h"
#include "lube/model/TextSearch.h"
#include "lube/text/ValueScanner.h"
#include "lube/text/TokenStreamInternals.h"

namespace lube
{

namespace string_type
{

/** The words that the value lexer reads as keywords rather than as bare words. */
inline bool isKeyword (const juce::String& word)
{
    static const juce::StringArray keywords {
        "n", "past", "now", "next", "Y", "years", "year", "M", "months", "month", "W", "weeks", "week",
        "D", "days", "day", "h", "hours", "hour", "m", "minutes", "minute", "s", "seconds", "second",
        "ms", "milliseconds", "millisecond", "true", "false"
    };
    return keywords.contains (word);
}

inline bool isAsciiLetter (juce::juce_wchar c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isAsciiDigit (juce::juce_wchar c) noexcept  { return c >= '0' && c <= '9'; }

/** Whether the lexer reads the whole text as one identifier token: an ASCII letter followed by
    ASCII letters and digits, and no keyword. */
inline bool isBareWord (const juce::String& text)
{
    auto p = text.getCharPointer();

    if (! isAsciiLetter (*p))
        return false;

    for (++p; ! p.isEmpty(); ++p)
        if (! (isAsciiLetter (*p) || isAsciiDigit (*p)))
            return false;

    return ! isKeyword (text);
}

} // namespace string_type

const StringType& StringType::getInstance()
{
    static const StringType instance;
    return instance;
}

const juce::String& StringType::getText (const ValueData& payload) noexcept
{
    static const juce::String none;
    const auto* text = get (payload);
    return text != nullptr ? *text : none;
}

int StringType::compare (const ValueData& a, const ValueData& b) const
{
    return getText (a).compare (getText (b));
}

bool StringType::matches (const ValueData& payload, const TextSearch& search) const
{
    return search.matches (getText (payload));
}

juce::String StringType::textForm (const juce::String& text)
{
    return string_type::isBareWord (text) ? text : vice::quoteText (text, '"', '\\');
}

juce::String StringType::toText (const ValueData& payload) const
{
    return textForm (getText (payload));
}

bool StringType::readText (core::Ref<TokenStreamInternals>& tokens, juce::String& text)
{
    if (tokens == nullptr)
        return false;

    const int next = tokens->peekToken (1);

    if (next != ValueScanner::identifier && next != ValueScanner::quotedText)
        return false;

    juce::String token;
    tokens->nextToken (token);
    text = next == ValueScanner::identifier ? token : vice::unquoteText (token, '"', '\\');
    return true;
}

bool StringType::fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const
{
    juce::String text;

    if (! readText (tokens, text))
        return false;

    assign (payload, text);
    return true;
}

void StringType::initialise (ValueData& payload, const juce::String& text) const
{
    payload.setPointer (new juce::String (vice::removeLineBreaks (text)));
}

void StringType::assign (ValueData& payload, const juce::String& text) const
{
    auto* stored = get (payload);

    if (stored == nullptr)
        payload.setPointer (new juce::String (vice::removeLineBreaks (text.trim())));
    else
        *stored = vice::removeLineBreaks (text.trim());
}

} // namespace lube
