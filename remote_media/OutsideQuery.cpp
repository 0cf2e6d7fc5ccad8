/*
 * Splits a query at "&" and at the first "=", and only then decodes each half, so an escaped
 * separator stays part of its text. One bad escape or invalid text in either half rejects the
 * whole query, not just that pair.
 */
#include "remote_media/OutsideQuery.h"

#include "base/vice/TextUtilities.h"

namespace remote_media
{

namespace outside_query
{

int hexValue (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<juce::String> decode (const std::string& encoded)
{
    std::string bytes;

    for (size_t i = 0; i < encoded.size(); ++i)
    {
        auto c = encoded[i];

        if (c == '+')
            bytes += ' ';
        else if (c != '%')
            bytes += c;
        else if (i + 2 < encoded.size() && hexValue (encoded[i + 1]) >= 0 && hexValue (encoded[i + 2]) >= 0)
        {
            // "%2B" gives 2 * 16 + 11 = 43, a literal plus sign; the loop's own step passes the
            // "%".
            bytes += (char) (hexValue (encoded[i + 1]) * 16 + hexValue (encoded[i + 2]));
            i += 2;
        }
        else
            return std::nullopt;
    }

    // Checked only once all bytes are joined, since one character may span several escapes.
    return vice::textFromOutside (bytes.data(), bytes.size(), vice::InvalidUtf8::refuse);
}

} // namespace outside_query

std::optional<juce::StringPairArray> parseQueryFromOutside (const juce::String& query)
{
    juce::StringPairArray pairs (false);

    for (auto& pair : juce::StringArray::fromTokens (query, "&", {}))
    {
        if (pair.isEmpty())
            continue;

        // "a=b=c" gives "a" and "b=c"; a pair without "=" gets an empty value.
        auto name = outside_query::decode (pair.upToFirstOccurrenceOf ("=", false, false).toStdString());
        auto value = outside_query::decode (pair.fromFirstOccurrenceOf ("=", false, false).toStdString());

        if (! name || ! value)
            return std::nullopt;

        if (! pairs.containsKey (*name))
            pairs.set (*name, *value);
    }

    return pairs;
}

} // namespace remote_media
