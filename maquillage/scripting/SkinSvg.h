#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Takes out of a skin's SVG what the toolkit's SVG reader cannot be trusted with, leaving the
    rest to draw: image elements other than embedded pictures within the picture bounds (both as
    declared and at the size drawn); "use" elements whose links go round in a circle; groups and
    other containers inside clip paths, whose inherited clip path may name the clip path itself.
    The reader follows each of the last two without end, until the stack overflows. */
void removeUnsafeSvgParts (juce::XmlElement& svg);

} // namespace maquillage
