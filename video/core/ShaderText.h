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

} // namespace shader_text
} // namespace video
