#include "video/core/ShaderText.h"

#include "base/vice/TextUtilities.h"
#include "video/core/EmbeddedShaders.h"

#include <vector>

namespace video
{
namespace shader_text
{

namespace shader_text_detail
{
const juce::String includeOpening ("#pragma include(");
const juce::String unrollDirective ("#pragma unrollRouting");
const juce::String variantsDirective ("#pragma unrollMixerVariants");
const juce::String pictureVariantsDirective ("#pragma unrollPictureControlVariants");

juce::String includedName (const juce::String& between)
{
    return between.trim().trimCharactersAtStart ("'").trimCharactersAtEnd ("'").trimCharactersAtStart ("\"")
        .trimCharactersAtEnd ("\"");
}

/** Where a directive closed at closing (the index of its ");") ends: after the line end, if any. */
int directiveEnd (const juce::String& text, int closing)
{
    int end = closing + 2;
    if (text.substring (end, end + 2) == "\r\n")
        return end + 2;
    return text.substring (end, end + 1) == "\n" ? end + 1 : end;
}

/** The template an unrolling directive opens: the text after its last occurrence; empty when
    there is none (or nothing follows it, which unrolls to nothing either). */
juce::String textAfter (const juce::String& script, const juce::String& directive)
{
    const int at = script.lastIndexOf (directive);
    return at < 0 ? juce::String() : script.substring (at + directive.length());
}

const juce::String blendModesArgument ("blendModes");

/** The preprocessor definitions of a variant's blend modes: one each, on or off. */
juce::String blendDefines (int modes)
{
    return ",MIXERADD=" + juce::String ((int) ((modes & blend_modes::add) != 0)) + ",MIXERMULTIPLY="
           + juce::String ((int) ((modes & blend_modes::multiply) != 0)) + ",MIXERSCREEN="
           + juce::String ((int) ((modes & blend_modes::screen) != 0));
}

/** The sets of blend modes the variants of the mix directive's script compile: every one when
    "blendModes" follows the directive on its line, else none or all. The argument is taken out:
    the template starts at the directive's line end either way. Variants with keys or colours
    take none or all whatever it asks (see unrollMixerVariants). */
std::vector<int> modeSetsAskedBy (juce::String& script)
{
    const int at = script.lastIndexOf (variantsDirective);
    if (at < 0)
        return {};
    const int argumentAt = at + variantsDirective.length();
    const int newline = script.indexOf (at, "\n");
    const int lineEnd = newline < 0 ? script.length() : newline;
    const bool everySet = script.substring (argumentAt, lineEnd).trim() == blendModesArgument;
    script = script.substring (0, argumentAt) + script.substring (lineEnd);
    if (! everySet)
        return { blend_modes::all, blend_modes::none };
    std::vector<int> sets;
    for (int modes = blend_modes::all; modes >= blend_modes::none; --modes)
        sets.push_back (modes);
    return sets;
}

char routeCode (int route)
{
    return route == -1 ? 'L' : route == 0 ? 'T' : route == 1 ? 'R' : 'X';
}

struct Variant
{
    juce::String name, defines;
};

/** One copy of the template after the directive for each variant, %VARIANTNAME% and
    %VARIANTDEFINES% filled in; the script unchanged without the directive. */
juce::String unrollVariants (const juce::String& script, const juce::String& directive, const std::vector<Variant>& variants)
{
    const auto templateText = textAfter (script, directive);
    if (templateText.isEmpty())
        return script;
    juce::String unrolled;
    for (const auto& variant : variants)
        unrolled << "\n//" << variant.defines
                 << templateText.replace ("%VARIANTNAME%", variant.name).replace ("%VARIANTDEFINES%", variant.defines);
    return unrolled;
}
} // namespace shader_text_detail

juce::String decode (const void* bytes, int size)
{
    // JUCE's own decoding trusts its bytes; the strict decoder is safe with any.
    return bytes != nullptr ? vice::stringFromUtf8 (static_cast<const char*> (bytes), (std::size_t) juce::jmax (0, size))
                            : juce::String();
}

juce::String expandIncludes (const juce::String& source)
{
    using namespace shader_text_detail;
    auto text = source;
    // A file that includes itself, directly or not, would grow for ever: expansion stops after as
    // many directives as any real set of shaders holds several times over.
    int budget = 1024;
    for (int start = text.indexOf (includeOpening); start >= 0 && --budget >= 0; start = text.indexOf (start, includeOpening))
    {
        const int closing = text.indexOf (start + includeOpening.length(), ");");
        if (closing < 0)
            break;
        int size = 0;
        const auto* bytes = getEmbeddedResource (includedName (text.substring (start + includeOpening.length(), closing)), size);
        text = text.substring (0, start) + decode (bytes, size) + text.substring (directiveEnd (text, closing));
    }
    return text;
}

juce::String unrollRouting (const juce::String& script)
{
    using namespace shader_text_detail;
    const auto templateText = textAfter (script, unrollDirective);
    if (templateText.isEmpty())
        return script;

    juce::String unrolled;
    for (int a : { -1, 0 })
        for (int b : { 1, 0 })
            for (int c : { -1, 0 })
                for (int d : { 1, 0 })
                {
                    const auto name = juce::String ("_A") + routeCode (a) + "_C" + routeCode (c) + "_B" + routeCode (b)
                                      + "_D" + routeCode (d);
                    const auto description = "routeA=" + juce::String (a + 1) + ",routeC=" + juce::String (c + 1)
                                             + ",routeB=" + juce::String (b + 1) + ",routeD=" + juce::String (d + 1);
                    unrolled << "\n//*****************************************************"
                             << "\n//" << name << "\n//" << description
                             << templateText.replace ("%ROUTINGNAME%", name).replace ("%ROUTINGDESCRIPTION%", description);
                }
    return unrolled;
}

juce::String mixerVariantName (bool keys, bool colours, int inputs, int blendModes, bool placed)
{
    if (keys && colours && inputs == 8 && blendModes == blend_modes::all && ! placed)
        return {};
    juce::String modes;
    for (const int mode : { 1, 2, 3 })
        if ((blendModes & blend_modes::of ((float) mode)) != 0)
            modes << mode;
    return "_keys" + juce::String ((int) keys) + "_colours" + juce::String ((int) colours) + "_inputs" + juce::String (inputs)
           + "_blends" + (modes.isEmpty() ? juce::String ("0") : modes) + (placed ? "_placed" : "");
}

juce::String pictureControlVariantName (bool colours, bool perspective)
{
    if (colours && perspective)
        return {};
    return "_colours" + juce::String ((int) colours) + "_perspective" + juce::String ((int) perspective);
}

juce::String unrollMixerVariants (const juce::String& script)
{
    using namespace shader_text_detail;
    auto templated = script;
    const auto modeSets = modeSetsAskedBy (templated);
    std::vector<Variant> variants;
    for (bool keys : { true, false })
        for (bool colours : { true, false })
            for (int inputs : { 8, 4, 2, 1 })
                for (const int modes : modeSets)
                    for (bool placed : { false, true })
                        if ((! placed || (! keys && ! colours)) && (modes == blend_modes::all || modes == blend_modes::none || (! keys && ! colours)))
                            variants.push_back ({ mixerVariantName (keys, colours, inputs, modes, placed),
                                                  "MIXERKEYS=" + juce::String ((int) keys) + ",MIXERCOLOURS=" + juce::String ((int) colours)
                                                      + ",MIXERINPUTS=" + juce::String (inputs) + blendDefines (modes)
                                                      + (placed ? ",MIXERPLACED=1" : "") });
    return unrollVariants (templated, variantsDirective, variants);
}

juce::String unrollPictureControlVariants (const juce::String& script)
{
    using namespace shader_text_detail;
    std::vector<Variant> variants;
    for (bool colours : { true, false })
        for (bool perspective : { true, false })
            variants.push_back ({ pictureControlVariantName (colours, perspective),
                                  "PICTURECOLOURS=" + juce::String ((int) colours) + ",PICTUREPERSPECTIVE=" + juce::String ((int) perspective) });
    return unrollVariants (script, pictureVariantsDirective, variants);
}

} // namespace shader_text
} // namespace video
