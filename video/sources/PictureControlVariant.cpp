#include "video/sources/PictureControlVariant.h"

#include "video/core/ShaderText.h"

namespace video
{
namespace picture_control_variant
{

const std::string programName = "zentrova_fx_picturecontrol";

namespace
{
/** The values that leave the picture as it is: colours turned by nothing, scaled by one. */
const std::map<std::string, float>& neutralColours()
{
    static const std::map<std::string, float> neutral { { "hueM", 0.0f }, { "contrastM", 1.0f }, { "brightnessM", 1.0f },
                                                        { "saturationM", 1.0f } };
    return neutral;
}

/** The corners that leave the picture where it is: top left, top right, bottom right, bottom left. */
const std::map<std::string, float>& ownCorners()
{
    static const std::map<std::string, float> corners { { "perspectiveX0", 0.0f }, { "perspectiveX1", 1.0f },
                                                        { "perspectiveX2", 1.0f }, { "perspectiveX3", 0.0f },
                                                        { "perspectiveY0", 0.0f }, { "perspectiveY1", 0.0f },
                                                        { "perspectiveY2", 1.0f }, { "perspectiveY3", 1.0f } };
    return corners;
}

/** Whether a value sent differs from the neutral one; NaN differs, so the full program shows
    what it makes of it. */
bool anyDiffers (const std::map<std::string, float>& neutral, const std::map<std::string, float>& values)
{
    for (const auto& [name, neutralValue] : neutral)
        if (const auto sent = values.find (name); sent != values.end() && ! (sent->second == neutralValue))
            return true;
    return false;
}
} // namespace

std::vector<std::string> allVariants()
{
    std::vector<std::string> names;
    for (bool colours : { true, false })
        for (bool perspective : { true, false })
            names.push_back (programName + shader_text::pictureControlVariantName (colours, perspective).toStdString());
    return names;
}

bool picksVariant (const std::string& parameterName)
{
    return neutralColours().count (parameterName) != 0 || ownCorners().count (parameterName) != 0;
}

std::string programFor (const std::string& program, const std::map<std::string, float>& values)
{
    if (program != programName)
        return program;
    const auto suffix = shader_text::pictureControlVariantName (anyDiffers (neutralColours(), values), anyDiffers (ownCorners(), values));
    return program + suffix.toStdString();
}

bool keepsPlaces (const std::string& program)
{
    for (const bool colours : { true, false })
        if (program == programName + shader_text::pictureControlVariantName (colours, false).toStdString())
            return true;
    return false;
}

bool leavesPictureAsItIs (const std::string& program)
{
    return program == programName + shader_text::pictureControlVariantName (false, false).toStdString();
}

} // namespace picture_control_variant
} // namespace video
