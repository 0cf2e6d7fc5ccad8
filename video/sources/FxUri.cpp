/*
 * Splits an FX uri into a shader name and its parameters. parse finds the "?" first, hands
 * shaderName the part before it, then walks the pairs after it. The text is cut at its separators
 * before unescaped runs on each piece, so an escaped "&", "=" or "/" stays part of a name or
 * value.
 */
#include "video/sources/FxUri.h"

#include "base/vice/TextUtilities.h"

namespace video
{

namespace fx_uri
{
int hexValue (char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

/** %XX escapes decoded (a broken escape stays as it is; "+" is a space), then checked as UTF-8. */
std::string unescaped (const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie inside the text: "%4" at its end stays as it is, while "%41" gives
        // 4 * 16 + 1 = 65, an "A".
        const int high = i + 2 < text.size() && text[i] == '%' ? hexValue (text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue (text[i + 2]) : -1;
        if (low >= 0)
        {
            bytes += (char) (high * 16 + low);
            i += 2;
        }
        else
            bytes += text[i] == '+' ? ' ' : text[i];
    }
    const auto decoded = vice::textFromOutside (bytes.data(), bytes.size(), vice::InvalidUtf8::replace);
    return decoded.value_or (juce::String()).toStdString();
}

std::string shaderName (const std::string& uri, size_t query)
{
    const auto scheme = uri.find ("://");
    // A "://" after the "?" belongs to a parameter's value and must not move the start.
    const size_t start = scheme != std::string::npos && scheme < query ? scheme + 3 : 0;
    const auto end = std::min (uri.find ('/', start), query);
    return unescaped (uri.substr (start, end == std::string::npos ? std::string::npos : end - start));
}
} // namespace fx_uri

FxUri FxUri::parse (const std::string& uri)
{
    FxUri parsed;
    const auto query = uri.find ('?');
    parsed.shader = fx_uri::shaderName (uri, query);
    if (query == std::string::npos)
        return parsed;
    for (size_t start = query + 1; start <= uri.size();)
    {
        // The last pair ends at the text's size, so start becomes size + 1 and the loop stops.
        const auto end = std::min (uri.find ('&', start), uri.size());
        const auto pair = uri.substr (start, end - start);
        const auto equals = pair.find ('=');
        // A name that decodes to nothing (a zero byte ends decoding) names no parameter.
        auto name = equals != std::string::npos && equals > 0 ? fx_uri::unescaped (pair.substr (0, equals)) : std::string();
        if (! name.empty())
            parsed.parameters.emplace_back (std::move (name), fx_uri::unescaped (pair.substr (equals + 1)));
        start = end + 1;
    }
    return parsed;
}

} // namespace video
