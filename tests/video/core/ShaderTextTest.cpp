#include "video/core/EmbeddedShaders.h"
#include "video/core/ShaderText.h"

#include <gmock/gmock.h>

namespace video
{
namespace shader_text_test
{

// The lookup fills in size, so it has to be finished before decode is called; as arguments of one
// call the two would have no fixed order.
juce::String builtIn (const char* name)
{
    int size = 0;
    const auto* bytes = getEmbeddedResource (name, size);
    return shader_text::decode (bytes, size);
}

struct IncludeCase
{
    const char* text;
    const char* expected; // %FX% stands for the FX include's text
};

TEST (ShaderText, IncludesAreReplacedByTheBuiltInFilesTheyName)
{
    const auto fx = builtIn ("zentrova_include_fx.glsl");
    // Without this check an include that came back empty would let the rows below pass with
    // nothing pasted in.
    ASSERT_TRUE (fx.contains ("uniform float intensity;"));
    // A directive is replaced together with its line ending, \n or \r\n, which is why b follows
    // the pasted text directly in the first row. Either kind of quote and spaces inside the
    // brackets are accepted, and an unknown file name removes the directive without putting
    // anything in its place.
    const IncludeCase cases[] = {
        { "a\n#pragma include(\"zentrova_include_fx.glsl\");\r\nb", "a\n%FX%b" },
        { "#pragma include( 'zentrova_include_fx.glsl' );\nend", "%FX%end" },
        { "#pragma include(\"zentrova_include_fx.glsl\");\n#pragma include(\"zentrova_include_fx.glsl\");", "%FX%%FX%" },
        { "x\n#pragma include(\"no such file.glsl\");\ny", "x\ny" },
        // No closing: the directive stays, and expansion ends rather than retrying it for ever.
        { "#pragma include(\"zentrova_include_fx.glsl\"\nvoid main() {}", "#pragma include(\"zentrova_include_fx.glsl\"\nvoid main() {}" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (juce::String (c.expected).replace ("%FX%", fx), shader_text::expandIncludes (c.text)) << c.text;
}

TEST (ShaderText, ARoutingTemplateUnrollsIntoSixteenVariantsInOrder)
{
    const auto script = builtIn ("zentrova_transition_fade.program");
    const auto unrolled = shader_text::unrollRouting (script);
    EXPECT_FALSE (unrolled.contains ("#pragma unrollRouting"));
    EXPECT_FALSE (unrolled.contains ("%ROUTING"));

    juce::StringArray headers;
    // Each variant starts with a comment line that names it, so counting those lines counts the
    // variants.
    for (const auto& line : juce::StringArray::fromLines (unrolled))
        if (line.startsWith ("//_A"))
            headers.add (line);
    ASSERT_EQ (16, headers.size());
    // In a header L stands for route value 0, T for 1 and R for 2. A and C change between L and T,
    // B and D between R and T, which gives 2 × 2 × 2 × 2 = 16 variants, from no T at all to T
    // everywhere.
    EXPECT_EQ ("//_AL_CL_BR_DR", headers[0]);
    EXPECT_EQ ("//_AT_CT_BT_DT", headers[15]);
    // Removing duplicates changes the array, so it is done on a copy; an unchanged count means
    // that no header occurs twice.
    auto distinct = headers;
    distinct.removeDuplicates (false);
    EXPECT_EQ (16, distinct.size());
    EXPECT_TRUE (unrolled.startsWith ("\n//*****************************************************\n//_AL_CL_BR_DR\n"
                                      "//routeA=0,routeC=0,routeB=2,routeD=2\n"));
    EXPECT_TRUE (unrolled.contains ("//_AT_CT_BT_DT\n//routeA=1,routeC=1,routeB=1,routeD=1\n"));
    // A mixed variant would show routes that had been swapped: A is 0, C is 1, B is 2 and D is 1,
    // both in the name and in the defines.
    EXPECT_TRUE (unrolled.contains ("zentrova_transition_fade_AL_CT_BR_DT_glsl"));
    EXPECT_TRUE (unrolled.contains ("TRANSITIONFADE=1,routeA=0,routeC=1,routeB=2,routeD=1"));

    const auto plain = builtIn ("zentrova_fx_identity.program");
    EXPECT_EQ (plain, shader_text::unrollRouting (plain));
}

/** The unrolled script's program names, one a variant. */
juce::StringArray unifiedProgramsOf (const juce::String& unrolled)
{
    // A unified program in Ogre hands over to programs in a real shader language, which are
    // declared with fragment_program too. Asking for the ending as well leaves one line a variant.
    juce::StringArray names;
    for (const auto& line : juce::StringArray::fromLines (unrolled))
        if (line.startsWith ("fragment_program") && line.endsWith ("unified"))
            names.add (line);
    return names;
}

TEST (ShaderText, AMixerTemplateUnrollsIntoFortyVariantsTheFullOneKeepingThePlainName)
{
    const auto unrolled = shader_text::unrollMixerVariants (builtIn ("zentrova_sampler_transition_add.program"));
    EXPECT_FALSE (unrolled.contains ("#pragma unrollMixerVariants"));
    EXPECT_FALSE (unrolled.contains ("%VARIANT"));
    EXPECT_TRUE (unrolled.contains ("fragment_program zentrova_sampler_transition_add unified"));
    // The full variant, the one without a suffix. The line break is part of the text looked for,
    // so a MIXERPLACED define after the last one would fail the check.
    EXPECT_TRUE (unrolled.contains ("preprocessor_defines MIXERKEYS=1,MIXERCOLOURS=1,MIXERINPUTS=8,MIXERADD=1,MIXERMULTIPLY=1,MIXERSCREEN=1\n"));
    EXPECT_TRUE (unrolled.contains ("delegate zentrova_sampler_transition_add_keys0_colours1_inputs4_blends0_glsl"));
    EXPECT_TRUE (unrolled.contains ("preprocessor_defines MIXERKEYS=0,MIXERCOLOURS=1,MIXERINPUTS=4,MIXERADD=0,MIXERMULTIPLY=0,MIXERSCREEN=0\n"));
    EXPECT_TRUE (unrolled.contains ("delegate zentrova_sampler_transition_add_keys0_colours0_inputs1_blends0_glsl"));
    EXPECT_TRUE (unrolled.contains ("delegate zentrova_sampler_transition_add_keys0_colours0_inputs2_blends123_glsl"));
    EXPECT_TRUE (unrolled.contains ("delegate zentrova_sampler_transition_add_keys0_colours0_inputs8_blends0_placed_glsl"));
    EXPECT_TRUE (unrolled.contains (
        "preprocessor_defines MIXERKEYS=0,MIXERCOLOURS=0,MIXERINPUTS=4,MIXERADD=1,MIXERMULTIPLY=1,MIXERSCREEN=1,MIXERPLACED=1\n"));
    // The placed variants exist only where both keys and colours are off.
    EXPECT_FALSE (unrolled.contains ("_keys1_colours0_inputs8_blends0_placed"));
    EXPECT_FALSE (unrolled.contains ("_blends1_")); // a mix that reads no blend modes has no variant for some of them

    auto names = unifiedProgramsOf (unrolled);
    // Keys and colours on or off, 1, 2, 4 or 8 inputs, and all blend modes or none make 2 × 2 × 4
    // × 2 = 32. The placed variants add 4 × 2 = 8.
    EXPECT_EQ (40, names.size());
    names.removeDuplicates (false);
    EXPECT_EQ (40, names.size());

    // The function must build the same suffixes as the unrolled script, or a program would be
    // asked for by a name that does not exist. With everything on, the suffix is empty, matching
    // the plain name.
    EXPECT_EQ ("", shader_text::mixerVariantName (true, true, 8, shader_text::blend_modes::all));
    EXPECT_EQ ("_keys1_colours0_inputs8_blends123", shader_text::mixerVariantName (true, false, 8, shader_text::blend_modes::all));
    EXPECT_EQ ("_keys1_colours1_inputs8_blends0", shader_text::mixerVariantName (true, true, 8, shader_text::blend_modes::none));
    // The digits list the modes in use: 1 for add, 2 for multiply, 3 for screen. Add with screen
    // gives 13, and a single 0 means none.
    EXPECT_EQ ("_keys1_colours1_inputs8_blends13",
               shader_text::mixerVariantName (true, true, 8, shader_text::blend_modes::add | shader_text::blend_modes::screen));
    EXPECT_EQ ("_keys0_colours0_inputs2_blends2_placed", shader_text::mixerVariantName (false, false, 2, shader_text::blend_modes::multiply, true));
    const auto plain = builtIn ("zentrova_fx_identity.program");
    EXPECT_EQ (plain, shader_text::unrollMixerVariants (plain));
}

TEST (ShaderText, AMixThatBlendsByTheColumnsModesHasAVariantForEachSetOfThem)
{
    // Only the modes in use are compiled: a variant per set of add, multiply and screen, without
    // keys and colours; with them, none or all.
    const auto unrolled = shader_text::unrollMixerVariants (builtIn ("zentrova_sampler_transition_layered.program"));
    EXPECT_FALSE (unrolled.contains ("#pragma unrollMixerVariants"));
    EXPECT_FALSE (unrolled.contains ("blendModes"));
    EXPECT_TRUE (unrolled.contains ("fragment_program zentrova_sampler_transition_layered unified"));
    // Multiply alone is mode 2, so of the three blend defines only MIXERMULTIPLY is 1.
    EXPECT_TRUE (unrolled.contains ("delegate zentrova_sampler_transition_layered_keys0_colours0_inputs4_blends2_glsl"));
    EXPECT_TRUE (unrolled.contains ("preprocessor_defines MIXERKEYS=0,MIXERCOLOURS=0,MIXERINPUTS=4,MIXERADD=0,MIXERMULTIPLY=1,MIXERSCREEN=0\n"));
    EXPECT_TRUE (unrolled.contains ("delegate zentrova_sampler_transition_layered_keys1_colours0_inputs4_blends123_glsl"));
    // With keys on, a partial set of modes gets no variant of its own; the one with all three
    // exists instead, as checked above.
    EXPECT_FALSE (unrolled.contains ("_keys1_colours0_inputs4_blends2"));
    EXPECT_TRUE (unrolled.contains ("delegate zentrova_sampler_transition_layered_keys0_colours0_inputs8_blends13_placed_glsl"));
    EXPECT_TRUE (unrolled.contains (
        "preprocessor_defines MIXERKEYS=0,MIXERCOLOURS=0,MIXERINPUTS=8,MIXERADD=1,MIXERMULTIPLY=0,MIXERSCREEN=1,MIXERPLACED=1\n"));

    auto names = unifiedProgramsOf (unrolled);
    // That is 4 × 8 × 2 = 64 without keys and colours, and 3 × 4 × 2 = 24 for the three
    // combinations that have either or both.
    EXPECT_EQ (88, names.size()); // 4 × 8 sets of modes, placed or not; 4 × 2 with keys or colours or both
    names.removeDuplicates (false);
    EXPECT_EQ (88, names.size());
}

TEST (ShaderText, ThePictureControlTemplateUnrollsIntoFourVariantsAndLeavesTheMixesAlone)
{
    const auto unrolled = shader_text::unrollPictureControlVariants (builtIn ("zentrova_fx_pictureControl.program"));
    EXPECT_FALSE (unrolled.contains ("#pragma unrollPictureControlVariants"));
    EXPECT_FALSE (unrolled.contains ("%VARIANT"));
    juce::StringArray names;
    for (const auto& line : juce::StringArray::fromLines (unrolled))
        if (line.startsWith ("fragment_program") && line.endsWith ("unified"))
            names.add (line.fromFirstOccurrenceOf ("fragment_program ", false, false).upToFirstOccurrenceOf (" ", false, false));
    // The order is checked too: everything on under the plain name, then without perspective,
    // without colours, and without both. The program names are all in lower case, unlike the name
    // of the embedded file.
    EXPECT_EQ (juce::StringArray ({ "zentrova_fx_picturecontrol", "zentrova_fx_picturecontrol_colours1_perspective0",
                                    "zentrova_fx_picturecontrol_colours0_perspective1", "zentrova_fx_picturecontrol_colours0_perspective0" }),
               names);
    EXPECT_TRUE (unrolled.contains ("preprocessor_defines PICTURECOLOURS=0,PICTUREPERSPECTIVE=1\n"));

    // Each unrolling leaves the other's template as it is.
    const auto mix = builtIn ("zentrova_sampler_transition_add.program");
    EXPECT_EQ (mix, shader_text::unrollPictureControlVariants (mix));
    const auto control = builtIn ("zentrova_fx_pictureControl.program");
    EXPECT_EQ (control, shader_text::unrollMixerVariants (control));
}

} // namespace shader_text_test
} // namespace video
