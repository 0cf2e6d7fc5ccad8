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

/** The suffix of the master mix's program that leaves out what the mix does not use: "" with
    everything, else "_keys<0|1>_colours<0|1>_inputs<1|2|4|8>_blends<0|1>" (inputs: how many it
    reads, A onwards; blends: the columns' blend modes other than laying a column over those below),
    followed by "_placed" for a variant that reads every input at the picture's own coordinates,
    without looking for its edges (only without keys and colours). */
juce::String mixerVariantName (bool keys, bool colours, int inputs, bool blends, bool placed = false);

/** A script with `#pragma unrollMixerVariants` becomes forty copies of the text after the
    directive, one per master mix variant (chroma keys in or out, colour controls in or out, one,
    two, four or eight inputs, blend modes in or out, and without keys and colours, inputs placed
    or not), with %VARIANTNAME% (mixerVariantName) and %VARIANTDEFINES% filled in. Other scripts
    come back unchanged. */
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
