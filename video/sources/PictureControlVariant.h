#pragma once

#include <map>
#include <string>
#include <vector>

namespace video
{

/** Which program the picture-control FX runs as. Its values are neutral most of a performance
    (no colour change, the picture's own corners), and its full program costs the full-screen
    output's last pass as much as a third of the mix on a software renderer: a variant compiled
    without what the values leave unused draws the same picture (see
    shader_text::pictureControlVariantName). */
namespace picture_control_variant
{

/** The built-in picture-control FX's program. */
extern const std::string programName;

/** Every variant's program, the full one first. */
std::vector<std::string> allVariants();

/** Whether the parameter's value can change the variant. */
bool picksVariant (const std::string& parameterName);

/** The program to run for the FX program asked for, with the values last sent to it (a value
    never sent counts as its program's default, which is neutral): for the picture control, its
    variant; any other program as it is. */
std::string programFor (const std::string& program, const std::map<std::string, float>& values);

/** Whether the program (a variant, as programFor names it) reads every pixel of its picture at
    that pixel's own place: the picture control with the picture's own corners. */
bool keepsPlaces (const std::string& program);

/** Whether the program (a variant, as programFor names it) shows its picture as it is: the
    picture control with neutral colours and the picture's own corners. */
bool leavesPictureAsItIs (const std::string& program);

} // namespace picture_control_variant
} // namespace video
