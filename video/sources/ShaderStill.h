#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace video
{

/** The picture of a shader file for the user interface, rendered on the render thread (it needs
    the renderer) by a private shader source at the time the relative position stands for (0 to 1
    of 2280 s), as a PNG file's bytes; void when none could be made. Render thread. */
juce::var renderShaderStill (const std::string& uri, double relativePosition);

} // namespace video
