#pragma once

#include "video/media/ShaderInput.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

namespace Ogre
{
class GpuProgramParameters;
}

namespace video
{

/** The values an ISF file's program reads for the inputs its header declares, as a shader source
    and a user FX both feed them. Render thread. */
struct IsfUniforms
{
    /** Writes every input's current value; a picture input that `isBound` does not claim samples a
        unit no texture is bound to (black) at a size of one pixel, so that IMG_PIXEL never divides
        by zero. */
    static void writeInputs (Ogre::GpuProgramParameters& params, const juce::Array<ShaderInput>& inputs,
                             const std::function<bool (const juce::String& inputName)>& isBound);

    static void writeUnboundPicture (Ogre::GpuProgramParameters& params, const juce::String& inputName);

    /** The local date as ISF and shadertoy read it: year, month from 0, day, seconds since midnight. */
    static std::array<float, 4> date();

    /** A unit no texture is bound to. */
    static constexpr int unboundUnit = 15;
};

} // namespace video
