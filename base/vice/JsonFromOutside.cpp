/*
 * Turns JSON text from outside into a juce::var, or nothing when it breaks the grammar or the
 * caller's bounds. The bytes pass the size limit and the UTF-8 check first, then a Validator walks
 * them once without building anything, and the toolkit's parser runs last, on text already
 * accepted. The Validator's methods share one cursor, p: each moves it past what it accepts, and a
 * false return ends the whole check, so the cursor is never wound back.
 */
#include "base/vice/JsonFromOutside.h"

#include "base/vice/TextUtilities.h"

#include <algorithm>

namespace vice
{

namespace json_from_outside
{
/** A strict JSON grammar check over bytes already known to be valid UTF-8. Recursion is bounded by
    the depth limit. */
class Validator
{
public:
    // Eighteen digits reach at most 999999999999999999, below the signed 64-bit limit of about
    // 9.22e18; nineteen could pass it.
    static constexpr int maxIntegerDigits = 18;

    Validator (const char* data, std::size_t size, const OutsideJsonBounds& b) : p (data), end (data + size), bounds (b) {}

    bool validate()
    {
        skipSpace();

        // The top level must be an object or array, so a bare number or string is refused, as is
        // empty input.
        if (p == end || (*p != '{' && *p != '['))
            return false;

        if (! value (0))
            return false;

        skipSpace();
        // Anything but white space after the closing bracket fails the check.
        return p == end;
    }

private:
    bool value (int depth)
    {
        skipSpace();

        if (p == end)
            return false;

        switch (*p)
        {
            case '{': return container (depth, '}', true);
            case '[': return container (depth, ']', false);
            case '"': return string();
            case 't': return word ("true");
            case 'f': return word ("false");
            case 'n': return word ("null");
            default: return number();
        }
    }

    // Expects p on the opening bracket. The outermost container has depth 0, so with maxDepth 2
    // the text [[1]] passes, while [[[1]]] is refused at its third bracket.
    bool container (int depth, char close, bool isObject)
    {
        if (depth >= bounds.maxDepth)
            return false;

        ++p;
        skipSpace();

        if (p != end && *p == close)
        {
            ++p;
            return true;
        }

        // An empty container has already returned, so each pass needs an element. After a comma a
        // close is not accepted: in [1,] the ] reaches number(), which finds no digit.
        for (;;)
        {
            if (isObject)
            {
                skipSpace();

                if (p == end || *p != '"' || ! string())
                    return false;

                skipSpace();

                if (p == end || *p++ != ':')
                    return false;
            }

            if (! value (depth + 1))
                return false;

            skipSpace();

            if (p == end)
                return false;

            if (*p == close)
            {
                ++p;
                return true;
            }

            if (*p++ != ',')
                return false;
        }
    }

    // Expects p on the opening quote and leaves it after the closing one; running out of bytes
    // first is a failure.
    bool string()
    {
        ++p;

        while (p != end)
        {
            const auto c = (unsigned char) *p++;

            if (c == '"')
                return true;

            if (c < 0x20)
                return false;

            if (c == '\\' && ! escape())
                return false;
        }

        return false;
    }

    bool escape()
    {
        if (p == end)
            return false;

        const auto c = *p++;

        if (c != 'u')
            return juce::String ("\"\\/bfnrt").containsChar (c);

        // Checked before the loop, which reads four bytes without looking at end.
        if (end - p < 4)
            return false;

        int code = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p++);

            if (digit < 0)
                return false;

            code = code * 16 + digit;
        }

        // The toolkit would cut the text at a zero, or store half a surrogate pair as a character.
        return code != 0 && (code < 0xd800 || code > 0xdfff);
    }

    // Does not look at what follows the word: in [truex] the x is refused by container(), which
    // wants a comma or the close.
    bool word (const char* text)
    {
        for (; *text != 0; ++text, ++p)
            if (p == end || *p != *text)
                return false;

        return true;
    }

    bool digits()
    {
        const auto start = p;

        while (p != end && *p >= '0' && *p <= '9')
            ++p;

        return p != start;
    }

    bool number()
    {
        if (p != end && *p == '-')
            ++p;

        const auto start = p;

        // A leading zero stands alone: 01 stops after the 0, and the caller then refuses the 1.
        if (p != end && *p == '0')
            ++p;
        else if (! digits())
            return false;

        // The toolkit's parser gathers the whole part in a 64-bit integer, which more digits overflow.
        if (p - start > maxIntegerDigits)
            return false;

        if (p != end && *p == '.')
        {
            ++p;

            if (! digits())
                return false;
        }

        if (p != end && (*p == 'e' || *p == 'E'))
        {
            ++p;

            if (p != end && (*p == '+' || *p == '-'))
                ++p;

            // The toolkit gathers the exponent in an int, which too many digits overflow; leading
            // zeros add nothing to it.
            const auto exponentStart = p;

            if (! digits())
                return false;

            // For 1e007 one significant digit counts; for 1e000 the search ends at p and none
            // does.
            const auto significant = std::find_if (exponentStart, p, [] (char c) { return c != '0'; });

            if (p - significant > std::min (bounds.maxExponentDigits, OutsideJsonBounds::mostExponentDigits))
                return false;
        }

        return true;
    }

    void skipSpace()
    {
        while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    const char* p;
    const char* const end;
    // A reference, so the bounds must outlive the Validator.
    const OutsideJsonBounds& bounds;
};

} // namespace json_from_outside

std::optional<juce::var> JsonFromOutside::parse (const void* data, std::size_t size, const OutsideJsonBounds& bounds)
{
    auto* bytes = static_cast<const char*> (data);

    if (bytes == nullptr || size > bounds.maxBytes)
        return std::nullopt;

    skipUtf8ByteOrderMark (bytes, size);
    const auto text = textFromOutside (bytes, size, InvalidUtf8::refuse);

    // The encoding result is tested first, since the Validator relies on valid UTF-8.
    if (! text.has_value() || ! json_from_outside::Validator (bytes, size, bounds).validate())
        return std::nullopt;

    juce::var result;

    if (juce::JSON::parse (*text, result).failed())
        return std::nullopt;

    return result;
}

std::optional<juce::var> JsonFromOutside::parse (const juce::String& text, const OutsideJsonBounds& bounds)
{
    // The pointer refers to text's own storage, which outlives the call below.
    const auto utf8 = text.toRawUTF8();
    return parse (utf8, text.getNumBytesAsUTF8(), bounds);
}

} // namespace vice
