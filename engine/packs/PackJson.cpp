#include "engine/packs/PackJson.h"

#include "base/vice/TextUtilities.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace marlowfen_engine
{

namespace pack_json
{
/** A strict JSON grammar check over bytes already known to be valid UTF-8. Recursion is bounded by
    the depth limit. */
class Validator
{
public:
    static constexpr int maxIntegerDigits = 18;
    static constexpr int maxExponentDigits = 4;

    Validator (const char* data, std::size_t size) : p (data), end (data + size) {}

    bool validate()
    {
        skipSpace();

        if (p == end || (*p != '{' && *p != '['))
            return false;

        if (! value (0))
            return false;

        skipSpace();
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

    bool container (int depth, char close, bool isObject)
    {
        if (depth >= PackJson::maxDepth)
            return false;

        ++p;
        skipSpace();

        if (p != end && *p == close)
        {
            ++p;
            return true;
        }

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

            // The toolkit gathers the exponent in an int, which more than a few digits overflow;
            // no value in a pack needs one past 9999.
            const auto exponentStart = p;

            if (! digits() || p - exponentStart > maxExponentDigits)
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
};

const juce::var* find (const juce::var& object, const char* key)
{
    auto* dynamic = object.getDynamicObject();
    return dynamic != nullptr ? dynamic->getProperties().getVarPointer (key) : nullptr;
}
/** Characters past ASCII are written as they are: the toolkit's writer escapes them as UTF-16 units
    (surrogate pairs its own reader does not join) and writes escapes JSON lacks (such as "\a"). */
void writeString (juce::OutputStream& out, const juce::String& text)
{
    out << '"';

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        switch (c)
        {
            case '"': out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            default:
                if (c < 0x20)
                    out << "\\u00" << juce::String::toHexString ((int) c).paddedLeft ('0', 2);
                else
                    out << juce::String::charToString (c);
        }
    }

    out << '"';
}

void write (juce::OutputStream& out, const juce::var& value, int depth)
{
    const auto indent = [&out] (int level) { out << juce::newLine << juce::String::repeatedString ("  ", level); };

    if (auto* object = value.getDynamicObject())
    {
        out << '{';
        int i = 0;

        for (const auto& property : object->getProperties())
        {
            out << (i++ > 0 ? "," : "");
            indent (depth + 1);
            writeString (out, property.name.toString());
            out << ": ";
            write (out, property.value, depth + 1);
        }

        if (i > 0)
            indent (depth);

        out << '}';
    }
    else if (auto* array = value.getArray())
    {
        out << '[';

        for (int i = 0; i < array->size(); ++i)
        {
            out << (i > 0 ? "," : "");
            indent (depth + 1);
            write (out, array->getReference (i), depth + 1);
        }

        if (! array->isEmpty())
            indent (depth);

        out << ']';
    }
    else if (value.isString())
        writeString (out, value.toString());
    else if (value.isBool())
        out << ((bool) value ? "true" : "false");
    else if (value.isInt() || value.isInt64())
        out << juce::String ((juce::int64) value);
    else if (value.isDouble() && std::isfinite ((double) value))
    {
        // The shortest text that reads back as the same number (an exponent past 18 digits).
        char text[40];
        const auto written = std::to_chars (text, text + sizeof (text), (double) value);
        out << juce::String (text, (size_t) (written.ptr - text));
    }
    else
        out << "null";
}
} // namespace pack_json

std::optional<juce::var> PackJson::parse (const void* data, std::size_t size)
{
    auto* bytes = static_cast<const char*> (data);

    if (bytes == nullptr || size > maxBytes)
        return std::nullopt;

    vice::skipUtf8ByteOrderMark (bytes, size);
    const auto text = vice::textFromOutside (bytes, size, vice::InvalidUtf8::refuse);

    if (! text.has_value() || ! pack_json::Validator (bytes, size).validate())
        return std::nullopt;

    juce::var result;

    if (juce::JSON::parse (*text, result).failed())
        return std::nullopt;

    return result;
}

std::optional<juce::var> PackJson::readFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return std::nullopt;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return std::nullopt;

    return parse (bytes.getData(), bytes.getSize());
}

bool PackJson::has (const juce::var& object, const char* key)
{
    return pack_json::find (object, key) != nullptr;
}

juce::String PackJson::getString (const juce::var& object, const char* key, const juce::String& fallback)
{
    const auto* value = pack_json::find (object, key);
    return value != nullptr && value->isString() ? value->toString() : fallback;
}

double PackJson::getNumber (const juce::var& object, const char* key, double fallback)
{
    const auto* value = pack_json::find (object, key);

    if (value == nullptr || ! (value->isDouble() || value->isInt() || value->isInt64() || value->isBool()))
        return fallback;

    const auto number = (double) *value;
    return std::isfinite (number) ? number : fallback;
}

int PackJson::getInt (const juce::var& object, const char* key, int fallback)
{
    const auto number = getNumber (object, key, std::numeric_limits<double>::quiet_NaN());

    if (! (number >= (double) std::numeric_limits<int>::min() && number <= (double) std::numeric_limits<int>::max()))
        return fallback;

    return (int) number;
}

bool PackJson::getBool (const juce::var& object, const char* key, bool fallback)
{
    const auto number = getNumber (object, key, std::numeric_limits<double>::quiet_NaN());
    return std::isnan (number) ? fallback : number == 1.0;
}

juce::Array<juce::var> PackJson::getArray (const juce::var& object, const char* key)
{
    const auto* value = pack_json::find (object, key);

    if (value == nullptr || value->getArray() == nullptr)
        return {};

    return *value->getArray();
}

juce::String PackJson::toText (const juce::var& value)
{
    juce::MemoryOutputStream out;
    pack_json::write (out, value, 0);
    return out.toUTF8();
}

} // namespace marlowfen_engine
