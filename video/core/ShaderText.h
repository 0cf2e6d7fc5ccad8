#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** The text transformations the built-in shader archive applies when Ogre opens a file. */
namespace shader_text
{

/** Built-in bytes as text: a UTF-8 byte-order mark is dropped. */
juce::String decode (const void* bytes, int size);

/** Replaces each `#pragma include("name");` line by the built-in file of that name (nothing when
    there is none), and expands what it inserted too. A directive without its closing ");" stays
    as it is and ends the expansion. */
juce::String expandIncludes (const juce::String& text);

/** A script with `#pragma unrollRouting` becomes sixteen copies of the text after the directive,
    one per routing of the four inputs (A and C left or through, B and D right or through), with
    %ROUTINGNAME% and %ROUTINGDESCRIPTION% filled in. Other scripts come back unchanged. */
juce::String unrollRouting (const juce::String& script);

/** The columns' blend modes a master mix's variant can blend by, as bits of a set: a column in
    any other mode is laid over those below it. */
namespace blend_modes
{
constexpr int none = 0, add = 1, multiply = 2, screen = 4, all = add | multiply | screen;
/** The bit of a column's blend mode (1 adds, 2 multiplies, 3 screens); none for any other. */
constexpr int of (float mode)
{
    return mode == 1.0f ? add : mode == 2.0f ? multiply : mode == 3.0f ? screen : none;
}
} // namespace blend_modes

/** The suffix of the master mix's program that leaves out what the mix does not use: "" with
    everything, else "_keys<0|1>_colours<0|1>_inputs<1|2|4|8>_blends<modes>" (inputs: how many it
    reads, A onwards; modes: the blend modes it blends by other than laying a column over those
    below, as their numbers, "0" for none: "_blends13" adds and screens), followed by "_placed" for
    a variant that reads every input at the picture's own coordinates, without looking for its
    edges (only without keys and colours). blendModes is a set of blend_modes. */
juce::String mixerVariantName (bool keys, bool colours, int inputs, int blendModes, bool placed = false);

/** A script with `#pragma unrollMixerVariants` becomes a copy of the text after the directive's
    line for each master mix variant (chroma keys in or out, colour controls in or out, one, two,
    four or eight inputs, blend modes, and without keys and colours, inputs placed or not), with
    %VARIANTNAME% (mixerVariantName) and %VARIANTDEFINES% filled in. The blend modes are none or
    all, unless the directive is followed by "blendModes" on its line, for a mix that blends each
    column by its mode: then every set of them without keys and colours, so that a variant
    compiles only the modes the columns use (each variant declared holds its source and
    parameters in the program's memory, and keys and colours are rare and costly anyway). Other
    scripts come back unchanged. */
juce::String unrollMixerVariants (const juce::String& script);

/** The suffix of the picture-control FX's program that leaves out what its values do not use: ""
    with everything, else "_colours<0|1>_perspective<0|1>" (hue, contrast, brightness and
    saturation; the four corners). */
juce::String pictureControlVariantName (bool colours, bool perspective);

/** A script with `#pragma unrollPictureControlVariants` becomes four copies of the text after the
    directive, one per picture-control variant (colour controls in or out, perspective in or
    out), with %VARIANTNAME% (pictureControlVariantName) and %VARIANTDEFINES% filled in. Other
    scripts come back unchanged. */
juce::String unrollPictureControlVariants (const juce::String& script);

} // namespace shader_text
} // namespace video
