#include "lube/model/BuiltinText.h"

#include "lube/text/ValueScanner.h"
#include "lube/text/TokenStreamInternals.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lube
{

namespace builtin_text
{

namespace detail_builtin_text
{

/** Consumes the next token when it is one of the accepted numbers and returns its text in text. */
inline bool take (core::Ref<TokenStreamInternals>& tokens, std::initializer_list<int> accepted, juce::String& text)
{
    if (tokens == nullptr)
        return false;

    const int next = tokens->peekToken (1);

    for (int number : accepted)
        if (next == number)
        {
            tokens->nextToken (text);
            return true;
        }

    return false;
}

/** Parses the whole text as T; false for any leftover, a syntax error or a value T cannot hold. */
template <typename T>
bool parseWhole (const juce::String& text, T& result)
{
    const std::string bytes = text.toStdString();
    T parsed {};
    const auto [end, error] = std::from_chars (bytes.data(), bytes.data() + bytes.size(), parsed);

    if (error != std::errc() || end != bytes.data() + bytes.size())
        return false;

    if constexpr (std::is_floating_point_v<T>)
        if (! std::isfinite (parsed))
            return false;

    result = parsed;
    return true;
}

template <typename T>
juce::String writeReal (T number, bool needsPoint)
{
    if (std::isnan (number))
        return "nan";

    if (std::isinf (number))
        return number < 0 ? "-inf" : "inf";

    // Enough for the longest fixed form of a double (about 310 digits before the point for the
    // largest, about 770 after it for the smallest subnormal).
    char buffer[1100];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), number, std::chars_format::fixed);
    std::string text (buffer, result.ptr);

    // An integral form lexes as an integer token, which doubles read but floats do not; "-0" is no
    // token at all.
    if (text.find ('.') == std::string::npos && (needsPoint || text == "-0"))
        text += ".0";

    return juce::String (text);
}

} // namespace detail_builtin_text

juce::String write (std::int64_t number)  { return juce::String (number); }
juce::String write (std::uint64_t number) { return juce::String (number); }
juce::String write (float number)         { return detail_builtin_text::writeReal (number, true); }
juce::String write (double number)        { return detail_builtin_text::writeReal (number, false); }
juce::String write (bool state)           { return state ? "true" : "false"; }

bool readSigned (core::Ref<TokenStreamInternals>& tokens, std::int64_t low, std::int64_t high, std::int64_t& result)
{
    juce::String text;
    std::int64_t number = 0;

    if (! detail_builtin_text::take (tokens, { ValueScanner::integer }, text)
        || ! detail_builtin_text::parseWhole (text, number) || number < low || number > high)
        return false;

    result = number;
    return true;
}

bool readUnsigned (core::Ref<TokenStreamInternals>& tokens, std::uint64_t high, std::uint64_t& result)
{
    juce::String text;
    std::uint64_t number = 0;

    // from_chars refuses a minus sign for unsigned types, so negative numbers are refused here.
    if (! detail_builtin_text::take (tokens, { ValueScanner::integer }, text)
        || ! detail_builtin_text::parseWhole (text, number) || number > high)
        return false;

    result = number;
    return true;
}

bool read (core::Ref<TokenStreamInternals>& tokens, float& result)
{
    juce::String text;
    return detail_builtin_text::take (tokens, { ValueScanner::real }, text)
        && detail_builtin_text::parseWhole (text, result);
}

bool read (core::Ref<TokenStreamInternals>& tokens, double& result)
{
    juce::String text;
    return detail_builtin_text::take (tokens, { ValueScanner::integer, ValueScanner::real }, text)
        && detail_builtin_text::parseWhole (text, result);
}

bool read (core::Ref<TokenStreamInternals>& tokens, bool& result)
{
    juce::String text;

    if (! detail_builtin_text::take (tokens, { ValueScanner::trueWord, ValueScanner::falseWord }, text))
        return false;

    result = text == "true";
    return true;
}

} // namespace builtin_text

} // namespace lube
