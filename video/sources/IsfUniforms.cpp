/*
 * Turns the current values of an ISF file's inputs into uniforms, choosing the form by the input's
 * declared type. An input that matches no branch, such as a color whose value is not an array, is
 * skipped and its uniform keeps what it held.
 */
#include "video/sources/IsfUniforms.h"

#include "video/media/ShaderDescription.h"

#include <OGRE/OgreGpuProgramParams.h>

namespace video
{

void IsfUniforms::writeInputs (Ogre::GpuProgramParameters& params, const juce::Array<ShaderInput>& inputs,
                               const std::function<bool (const juce::String&)>& isBound)
{
    for (const auto& input : inputs)
    {
        const auto name = input.name.toStdString();
        const auto value = input.getUniformValue();
        // Null when the value is not an array, which the last branch checks before it reads any
        // size.
        const auto* parts = value.getArray();
        if (input.type == "float")
            params.setNamedConstant (name, (float) (double) value);
        else if (input.type == "bool" || input.type == "event")
            params.setNamedConstant (ShaderDescription::boolUniformName (input.name).toStdString(), (bool) value ? 1 : 0);
        else if (input.type == "long")
            params.setNamedConstant (name, (int) value);
        else if (ShaderDescription::isPictureType (input.type) && ! isBound (input.name))
            writeUnboundPicture (params, input.name);
        else if (parts != nullptr && ((input.type == "color" && (parts->size() == 3 || parts->size() == 4))
                                      || (input.type == "point2D" && parts->size() == 2)))
        {
            // Four floats are enough because the branch admits only two, three or four parts; a
            // color of three parts is written as three floats, without an alpha.
            float vector[4] {};
            for (int i = 0; i < parts->size(); ++i)
                vector[i] = (float) (double) parts->getReference (i);
            params.setNamedConstant (name, vector, 1, (size_t) parts->size());
        }
    }
}

void IsfUniforms::writeUnboundPicture (Ogre::GpuProgramParameters& params, const juce::String& inputName)
{
    const float onePixel[] = { 1.0f, 1.0f };
    params.setNamedConstant (inputName.toStdString(), unboundUnit);
    params.setNamedConstant (ShaderDescription::pictureSizeUniformName (inputName).toStdString(), onePixel, 1, 2);
}

std::array<float, 4> IsfUniforms::date()
{
    // Read once, so that the day and the seconds agree around midnight. At 01:02:03 the last value
    // is 3600 + 120 + 3 = 3723.
    const auto now = juce::Time::getCurrentTime();
    return { (float) now.getYear(), (float) now.getMonth(), (float) now.getDayOfMonth(),
             (float) (now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds()) };
}

} // namespace video
