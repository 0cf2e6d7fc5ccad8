/*
 * Reads the JSON header in a shader's first block comment and answers questions about it. A
 * successful parse stores the JSON and the list of accepted inputs; passes, imports and texts are
 * worked out from the stored JSON at each call. Names are kept distinct across the three kinds,
 * with inputs first, then pass targets, then imports, so a later clash loses its name. Bad entries
 * are dropped or fall back to defaults, while a header that is bad as a whole makes parse return
 * false.
 */
#include "video/media/IsfHeader.h"

#include "base/vice/JsonFromOutside.h"
#include "base/vice/TextUtilities.h"

#include <algorithm>
#include <cmath>

namespace video
{

namespace isf_header
{
constexpr int maxHeaderBytes = 64 * 1024;
constexpr int maxNesting = 16;

// Compared with exact case: "TIME" is refused, "time" is allowed. Adding a word here also drops
// inputs and imports of that name from headers that were accepted before.
const char* const reservedWords[] {
    "attribute", "const", "uniform", "varying", "buffer", "shared", "coherent", "volatile", "restrict", "readonly",
    "writeonly", "layout", "centroid", "flat", "smooth", "noperspective", "patch", "sample", "break", "continue", "do",
    "for", "while", "switch", "case", "default", "if", "else", "subroutine", "in", "out", "inout", "float", "double",
    "int", "void", "bool", "true", "false", "invariant", "precise", "discard", "return", "lowp", "mediump", "highp",
    "precision", "struct", "main", "texture", "texture2D", "texture2DRect", "texture2DLod", "texture2DGrad",
    "vec2", "vec3", "vec4", "ivec2", "ivec3", "ivec4", "bvec2", "bvec3", "bvec4", "mat2", "mat3", "mat4",
    "sampler2D", "sampler2DRect", "samplerCube", "color",
    // reserved by GLSL for later use: a name of these fails every compile
    "half", "fixed", "input", "output", "filter", "common", "partition", "active", "asm", "class", "union", "enum",
    "typedef", "template", "this", "packed", "goto", "inline", "noinline", "public", "static", "extern", "external",
    "interface", "long", "short", "unsigned", "superp", "hvec2", "hvec3", "hvec4", "fvec2", "fvec3", "fvec4", "sizeof",
    "cast", "namespace", "using", "uint", "dvec2", "dvec3", "dvec4", "image1D", "image2D", "image3D",
    // the preludes' own uniforms and macros
    "PASSINDEX", "RENDERSIZE", "TIME", "TIMEDELTA", "DATE", "FRAMEINDEX", "isf_FragNormCoord", "vv_FragNormCoord",
    "IMG_PIXEL", "IMG_NORM_PIXEL", "IMG_THIS_PIXEL", "IMG_THIS_NORM_PIXEL", "IMG_SIZE", "iResolution", "iGlobalTime",
    "iTime", "iChannelTime", "iMouse", "iDate", "iSampleRate", "iChannelResolution", "iFrame", "iTimeDelta",
    "iFrameRate", "iChannel0", "iChannel1", "iChannel2", "iChannel3", "mainImage"
};

// An input of another type is dropped by readInput. A type added here without its own branch there
// takes a number or a bool as its default, and 0.0 otherwise.
const char* const isfTypes[] { "float", "bool", "long", "color", "point2D", "image", "event", "audio", "audioFFT" };

/** A header is read as strictly as any JSON from outside, nested no deeper than a header needs,
    and with exponents as long as the toolkit reads without overflow: other tools write colour
    defaults with long fractions and long exponents. */
vice::OutsideJsonBounds headerBounds()
{
    vice::OutsideJsonBounds bounds;
    bounds.maxDepth = maxNesting;
    bounds.maxExponentDigits = vice::OutsideJsonBounds::mostExponentDigits;
    return bounds;
}

// Bools and numeric strings do not count as numbers; readInput tests for bools separately.
bool isFiniteNumber (const juce::var& v)
{
    return (v.isDouble() || v.isInt() || v.isInt64()) && std::isfinite ((double) v);
}

// True only for an array with one of the given sizes whose parts are all finite numbers. [1, 0, 0]
// and [1, 0, 0, 1] pass as colours, [1, 0] only as a point.
bool isVectorOf (const juce::var& v, std::initializer_list<int> sizes)
{
    const auto* parts = v.getArray();
    if (parts == nullptr || std::find (sizes.begin(), sizes.end(), parts->size()) == sizes.end())
        return false;
    for (const auto& part : *parts)
        if (! isFiniteNumber (part))
            return false;
    return true;
}

bool isColour (const juce::var& v)
{
    return isVectorOf (v, { 3, 4 });
}

bool isPoint (const juce::var& v)
{
    return isVectorOf (v, { 2 });
}
} // namespace isf_header

// Tells whether a name from a header can be declared in GLSL, which reserves the gl_ prefix and
// double underscores for itself. "blur_2" passes; "2blur", "a__b" and "vec3" do not.
bool IsfHeader::isDeclarableName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > maxNameLength || name.startsWith ("gl_") || name.contains ("__"))
        return false;
    const auto first = name[0];
    // isLetter also accepts letters beyond ASCII, hence the bound of 128. A leading digit has to
    // be refused here, because the character set below allows digits anywhere.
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

    // Each bound falls back on its own, to 0 or 1, and reversed bounds are swapped: MIN 5 without
    // MAX gives 5 and 1, then 1 and 5. The swap must precede jlimit, which needs its lower limit
    // first.
    const auto minimum = element["MIN"], maximum = element["MAX"], fallback = element["DEFAULT"];
    input.minimum = isFiniteNumber (minimum) ? minimum : juce::var (0.0);
    input.maximum = isFiniteNumber (maximum) ? maximum : juce::var (1.0);
    if ((double) input.minimum > (double) input.maximum)
        std::swap (input.minimum, input.maximum);
    // A colour without a valid default gets the plain number 0.0, not an array, so code that reads
    // defaultValue must expect both. With bounds 1 and 5 and no default, a float starts at 1. Only
    // floats are limited to their bounds; a "long" keeps its default as given.
    if (input.type == "color")
        input.defaultValue = isColour (fallback) ? fallback : juce::var (0.0);
    else if (input.type == "point2D")
        input.defaultValue = isPoint (fallback) ? fallback : juce::var (juce::Array<juce::var> { 0.0, 0.0 });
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
    const auto parsed = vice::JsonFromOutside::parse (text.substring (open + 2, close), isf_header::headerBounds());
    if (! parsed.has_value() || parsed->getDynamicObject() == nullptr)
        return false;

    // Nothing is replaced before this point, so a failed parse keeps the earlier header and
    // inputs.
    json = *parsed;
    inputs.clear();
    juce::StringArray names;
    if (const auto* elements = json["INPUTS"].getArray())
        for (const auto& element : *elements)
        {
            ShaderInput input;
            // Of two inputs with the same name the first stays. Refused entries do not count
            // towards maxInputs.
            if (inputs.size() < maxInputs && readInput (element, input) && ! names.contains (input.name))
            {
                names.add (input.name);
                inputs.add (input);
            }
        }
    return true;
}

// Invalid UTF-8 anywhere in the data refuses it all, even when it comes after the header.
bool IsfHeader::parseBytes (const void* data, std::size_t size)
{
    const auto text = vice::textFromOutside (static_cast<const char*> (data), size, vice::InvalidUtf8::refuse);
    return text.has_value() && parse (*text);
}

// Takes the list without the checks that parse makes and leaves json alone. Pass targets and
// imports are tested against these names, so a new list can change what getPasses and getImports
// return.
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
    // The type is tested because toString would turn a number into text.
    return json["CREDIT"].isString() ? json["CREDIT"].toString() : juce::String();
}

juce::String IsfHeader::getDescription() const
{
    return json["DESCRIPTION"].isString() ? json["DESCRIPTION"].toString() : juce::String();
}

std::vector<IsfHeader::Import> IsfHeader::getImports() const
{
    juce::StringArray taken;
    for (const auto& input : inputs)
        taken.add (input.name);
    // A pass without a target adds an empty string, which does no harm: isDeclarableName refuses
    // an empty name anyway.
    for (const auto& pass : getPasses())
        taken.add (pass.target);
    std::vector<Import> imports;
    // Both forms of the import list go through here, so the limit, the name rules and the test for
    // duplicates are the same for each.
    const auto add = [&] (const juce::String& name, const juce::var& path) {
        if ((int) imports.size() < maxImports && path.isString() && path.toString().isNotEmpty() && isDeclarableName (name)
            && ! taken.contains (name))
        {
            imports.push_back ({ name, path.toString() });
            taken.add (name);
        }
    };
    // Either a list of objects with NAME and PATH, or an object whose keys are the names, such as
    // {"noise": {"PATH": "noise.png"}}.
    const auto imported = json["IMPORTED"];
    if (const auto* list = imported.getArray())
    {
        for (const auto& element : *list)
            if (element.getDynamicObject() != nullptr)
                add (element["NAME"].toString(), element["PATH"]);
    }
    else if (auto* object = imported.getDynamicObject())
        for (const auto& property : object->getProperties())
            if (property.value.getDynamicObject() != nullptr)
                add (property.name.toString(), property.value["PATH"]);
    return imports;
}

std::vector<IsfPass> IsfHeader::getPasses() const
{
    std::vector<IsfPass> passes;
    const auto* list = json["PASSES"].getArray();
    if (list == nullptr)
        return passes;
    juce::StringArray taken;
    for (const auto& input : inputs)
        taken.add (input.name);
    // Sizes stay text: a string is passed on unread, so it may hold an expression, a finite number
    // becomes its decimal text, and anything else becomes an empty string.
    const auto sizeText = [] (const juce::var& v) { return v.isString() ? v.toString() : isf_header::isFiniteNumber (v) ? juce::String ((double) v) : juce::String(); };
    for (const auto& element : *list)
    {
        if (element.getDynamicObject() == nullptr || (int) passes.size() == maxPasses)
            continue;
        IsfPass pass;
        const auto target = element["TARGET"].toString();
        // A refused or repeated target leaves the pass in the list with an empty target, so the
        // passes after it keep their positions.
        if (element["TARGET"].isString() && isDeclarableName (target) && ! taken.contains (target))
        {
            pass.target = target;
            taken.add (target);
        }
        // A missing key gives a void var, which converts to false.
        pass.persistent = (bool) element["PERSISTENT"];
        pass.floatingPoint = (bool) element["FLOAT"];
        pass.width = sizeText (element["WIDTH"]);
        pass.height = sizeText (element["HEIGHT"]);
        passes.push_back (pass);
    }
    return passes;
}

} // namespace video
