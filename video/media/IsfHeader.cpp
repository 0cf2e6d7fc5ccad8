#include "video/media/IsfHeader.h"

#include "base/vice/TextUtilities.h"

#include <cmath>

namespace video
{

namespace isf_header
{
constexpr int maxHeaderBytes = 64 * 1024;
constexpr int maxNesting = 16;

const char* const reservedWords[] {
    "attribute", "const", "uniform", "varying", "buffer", "shared", "coherent", "volatile", "restrict", "readonly",
    "writeonly", "layout", "centroid", "flat", "smooth", "noperspective", "patch", "sample", "break", "continue", "do",
    "for", "while", "switch", "case", "default", "if", "else", "subroutine", "in", "out", "inout", "float", "double",
    "int", "void", "bool", "true", "false", "invariant", "precise", "discard", "return", "lowp", "mediump", "highp",
    "precision", "struct", "main", "texture", "texture2D", "texture2DRect", "texture2DLod", "texture2DGrad",
    "vec2", "vec3", "vec4", "ivec2", "ivec3", "ivec4", "bvec2", "bvec3", "bvec4", "mat2", "mat3", "mat4",
    "sampler2D", "sampler2DRect", "samplerCube", "color",
    // the preludes' own uniforms and macros
    "PASSINDEX", "RENDERSIZE", "TIME", "TIMEDELTA", "DATE", "FRAMEINDEX", "isf_FragNormCoord", "vv_FragNormCoord",
    "IMG_PIXEL", "IMG_NORM_PIXEL", "IMG_THIS_PIXEL", "IMG_THIS_NORM_PIXEL", "IMG_SIZE", "iResolution", "iGlobalTime",
    "iTime", "iChannelTime", "iMouse", "iDate", "iSampleRate", "iChannelResolution", "iFrame", "iTimeDelta",
    "iFrameRate", "iChannel0", "iChannel1", "iChannel2", "iChannel3", "mainImage"
};

const char* const isfTypes[] { "float", "bool", "long", "color", "point2D", "image", "event", "audio", "audioFFT" };

/** Whether JUCE's JSON parser may be given the text: it recurses once per level of nesting, and
    reads a number's digits into a 64-bit integer that overflows past 18 of them. Only what lies
    outside strings counts. */
bool isSafeForJson (const juce::String& text)
{
    int depth = 0, digits = 0;
    bool inString = false, escaped = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            escaped = ! escaped && c == '\\';
            inString = escaped || c != '"';
            continue;
        }
        digits = juce::CharacterFunctions::isDigit (c) ? digits + 1 : 0;
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
            --depth;
        if (depth > maxNesting || digits > 15)
            return false;
    }
    return true;
}

bool isFiniteNumber (const juce::var& v)
{
    return (v.isDouble() || v.isInt() || v.isInt64()) && std::isfinite ((double) v);
}

bool isColour (const juce::var& v)
{
    const auto* parts = v.getArray();
    if (parts == nullptr || (parts->size() != 3 && parts->size() != 4))
        return false;
    for (const auto& part : *parts)
        if (! isFiniteNumber (part))
            return false;
    return true;
}
} // namespace isf_header

bool IsfHeader::isDeclarableName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > maxNameLength || name.startsWith ("gl_") || name.contains ("__"))
        return false;
    const auto first = name[0];
    if (! (juce::CharacterFunctions::isLetter (first) && first < 128) && first != '_')
        return false;
    if (! name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"))
        return false;
    for (const auto* word : isf_header::reservedWords)
        if (name == word)
            return false;
    return true;
}

bool IsfHeader::readInput (const juce::var& element, ShaderInput& input)
{
    using namespace isf_header;
    if (element.getDynamicObject() == nullptr) // an array counts as an object to var
        return false;
    input.name = element["NAME"].toString();
    input.type = element["TYPE"].toString();
    if (! isDeclarableName (input.name) || std::find (std::begin (isfTypes), std::end (isfTypes), input.type) == std::end (isfTypes))
        return false;

    const auto minimum = element["MIN"], maximum = element["MAX"], fallback = element["DEFAULT"];
    input.minimum = isFiniteNumber (minimum) ? minimum : juce::var (0.0);
    input.maximum = isFiniteNumber (maximum) ? maximum : juce::var (1.0);
    if ((double) input.minimum > (double) input.maximum)
        std::swap (input.minimum, input.maximum);
    if (input.type == "color")
        input.defaultValue = isColour (fallback) ? fallback : juce::var (0.0);
    else if (input.type == "float") // given or not, a float starts within its bounds
        input.defaultValue = juce::jlimit ((double) input.minimum, (double) input.maximum,
                                           isFiniteNumber (fallback) ? (double) fallback : 0.0);
    else if (isFiniteNumber (fallback) || fallback.isBool())
        input.defaultValue = fallback;
    else
        input.defaultValue = 0.0;
    input.value = input.defaultValue;
    return true;
}

bool IsfHeader::parse (const juce::String& text)
{
    const auto open = text.indexOf ("/*");
    const auto close = text.indexOf ("*/");
    if (open < 0 || close < 0 || close <= open + 2 || close - open > isf_header::maxHeaderBytes)
        return false;
    const auto body = text.substring (open + 2, close);
    if (! isf_header::isSafeForJson (body))
        return false;
    juce::var parsed;
    if (juce::JSON::parse (body, parsed).failed() || parsed.getDynamicObject() == nullptr)
        return false;

    json = parsed;
    inputs.clear();
    juce::StringArray names;
    if (const auto* elements = json["INPUTS"].getArray())
        for (const auto& element : *elements)
        {
            ShaderInput input;
            if (inputs.size() < maxInputs && readInput (element, input) && ! names.contains (input.name))
            {
                names.add (input.name);
                inputs.add (input);
            }
        }
    return true;
}

bool IsfHeader::parseBytes (const void* data, std::size_t size)
{
    const auto text = vice::textFromOutside (static_cast<const char*> (data), size, vice::InvalidUtf8::refuse);
    return text.has_value() && parse (*text);
}

void IsfHeader::setInputs (const juce::Array<ShaderInput>& newInputs)
{
    if (&newInputs != &inputs)
        inputs = newInputs;
}

juce::StringArray IsfHeader::getCategories() const
{
    juce::StringArray categories;
    if (const auto* list = json["CATEGORIES"].getArray())
        for (const auto& category : *list)
            if (category.isString())
                categories.add (category.toString());
    return categories;
}

juce::String IsfHeader::getCredit() const
{
    return json["CREDIT"].isString() ? json["CREDIT"].toString() : juce::String();
}

juce::String IsfHeader::getDescription() const
{
    return json["DESCRIPTION"].isString() ? json["DESCRIPTION"].toString() : juce::String();
}

} // namespace video
