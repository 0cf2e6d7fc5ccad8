/*
 * Splits a skin reference at its first "?" into a path, kept as written, and query parameters,
 * which are decoded. The names and values lists grow together, so the same index in both belongs
 * to one parameter, and repeated names are all kept in order.
 */
#include "maquillage/scripting/SkinUrl.h"

#include "base/vice/TextUtilities.h"

namespace maquillage
{

juce::String SkinUrl::decode (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    std::string bytes;
    bytes.reserve (size);

    for (size_t i = 0; i < size; ++i)
    {
        const auto c = raw[i];

        if (c == '+')
        {
            bytes.push_back (' ');
            continue;
        }

        // Both digits must lie inside the text; a "%" without two hex digits after it is kept as a
        // plain character.
        if (c == '%' && i + 2 < size)
        {
            const auto high = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (static_cast<unsigned char> (raw[i + 1])));
            const auto low = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (static_cast<unsigned char> (raw[i + 2])));

            if (high >= 0 && low >= 0)
            {
                // For "%2B" the digits 2 and 11 give 43, a "+". It goes straight to the output and
                // is not looked at again, so it does not become a space.
                bytes.push_back (static_cast<char> ((high << 4) | low));
                i += 2;
                continue;
            }
        }

        bytes.push_back (c);
    }

    // "%00" would cut the text short: such a text decodes to nothing usable.
    if (bytes.find ('\0') != std::string::npos)
        return {};

    return vice::stringFromUtf8 (bytes.data(), bytes.size());
}

SkinUrl SkinUrl::parse (const juce::String& text)
{
    SkinUrl url;
    const auto question = text.indexOfChar ('?');
    url.path = question < 0 ? text : text.substring (0, question);

    if (question < 0)
        return url;

    juce::StringArray pairs;
    pairs.addTokens (text.substring (question + 1), "&", {});

    // Splitting comes before decoding, so an encoded "%26" or "%3D" stays part of its name or
    // value.
    for (const auto& pair : pairs)
    {
        if (pair.isEmpty())
            continue;

        // Only the first "=" divides: "a=b=c" gives "a" and "b=c", while "a" alone gets an empty
        // value.
        const auto equals = pair.indexOfChar ('=');
        url.names.add (decode (equals < 0 ? pair : pair.substring (0, equals)));
        url.values.add (equals < 0 ? juce::String() : decode (pair.substring (equals + 1)));
    }

    return url;
}

} // namespace maquillage
