/*
 * Reads and writes the JSON of pack files. Reading goes through JsonFromOutside, with a size limit
 * applied to files first; the typed getters then fetch one key at a time and return the caller's
 * fallback when it is absent or of the wrong type. Writing is done by a recursive writer of its
 * own, so that strings and large numbers come out in a form the reader takes back.
 */
#include "engine/packs/PackJson.h"

#include "base/vice/JsonFromOutside.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace marlowfen_engine
{

namespace pack_json
{
/** The reader takes at most 18 whole digits (the toolkit gathers them in 64 bits unchecked): a
    number this large or larger is written with an exponent. */
constexpr double largestPlainNumber = 1.0e18;

// Null both when the key is absent and when the var isn't an object, so callers need no check of
// their own. The pointer leads into the object and is valid only while that stays unchanged.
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

// Depth is the nesting level of the value itself: its members are indented one level deeper and
// its closing bracket returns to depth.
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

        // An empty object stays on one line as "{}"; the array branch does the same with "[]".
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
    else if (value.isInt() || (value.isInt64() && std::abs ((double) value) < largestPlainNumber))
        out << juce::String ((juce::int64) value);
    else if ((value.isDouble() || value.isInt64()) && std::isfinite ((double) value))
    {
        // The shortest text that reads back as the same number. Past 18 whole digits the reader
        // refuses the plain form (the toolkit would overflow gathering them), so those take an exponent.
        char text[40];
        const auto number = (double) value;
        // A double of 2e18 is written as "2e+18". An int64 of that size also passes through double
        // here, so digits beyond a double's precision are rounded. The buffer is ample for the
        // shortest form of any double.
        const auto written = std::abs (number) < largestPlainNumber ? std::to_chars (text, text + sizeof (text), number)
                                                         : std::to_chars (text, text + sizeof (text), number, std::chars_format::scientific);
        out << juce::String (text, (size_t) (written.ptr - text));
    }
    else
        out << "null";
}
} // namespace pack_json

std::optional<juce::var> PackJson::parse (const void* data, std::size_t size)
{
    return vice::JsonFromOutside::parse (data, size);
}

std::optional<juce::var> PackJson::readFile (const juce::File& file)
{
    // The size is checked before loading, so an oversized file never gets into memory. A file of
    // exactly maxBytes is still read.
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return std::nullopt;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return std::nullopt;

    return parse (bytes.getData(), bytes.getSize());
}

// Tells presence only: a key whose value is null counts as there, though the getters would give
// their fallback for it.
bool PackJson::has (const juce::var& object, const char* key)
{
    return pack_json::find (object, key) != nullptr;
}

// Numbers and booleans aren't turned into text; they give the fallback.
juce::String PackJson::getString (const juce::var& object, const char* key, const juce::String& fallback)
{
    const auto* value = pack_json::find (object, key);
    return value != nullptr && value->isString() ? value->toString() : fallback;
}

// Accepts booleans as 0 and 1, but not numbers written as strings. A result that isn't finite
// gives the fallback too, so callers get NaN or infinity only if they passed it in.
double PackJson::getNumber (const juce::var& object, const char* key, double fallback)
{
    const auto* value = pack_json::find (object, key);

    if (value == nullptr || ! (value->isDouble() || value->isInt() || value->isInt64() || value->isBool()))
        return fallback;

    const auto number = (double) *value;
    return std::isfinite (number) ? number : fallback;
}

// Drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3. A value such as 3e9, beyond the
// range of int, gives the fallback instead of being clamped.
int PackJson::getInt (const juce::var& object, const char* key, int fallback)
{
    const auto number = getNumber (object, key, std::numeric_limits<double>::quiet_NaN());

    // Written as a negated range test because NaN, which stands for a missing value here, fails
    // every comparison and so lands in the fallback. The test must precede the cast, which is
    // undefined for values out of range.
    if (! (number >= (double) std::numeric_limits<int>::min() && number <= (double) std::numeric_limits<int>::max()))
        return fallback;

    return (int) number;
}

// Only true or the number 1 counts as true; 0 and 2 both give false. The text "true" isn't a
// number, so it gives the fallback.
bool PackJson::getBool (const juce::var& object, const char* key, bool fallback)
{
    const auto number = getNumber (object, key, std::numeric_limits<double>::quiet_NaN());
    return std::isnan (number) ? fallback : number == 1.0;
}

// Returns a copy of the array, or an empty one when the key is missing or holds something else, so
// callers can loop without a check.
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
