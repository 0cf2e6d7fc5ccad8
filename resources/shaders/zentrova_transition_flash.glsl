#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

uniform float flashR;
uniform float flashG;
uniform float flashB;
uniform float flashA;
// The left side fades into the flash colour, then the flash into the right side.
void main()
{
    vec4 flash = vec4 (flashR, flashG, flashB, flashA);
    finish (progress < 0.5 ? mix (routed (0), flash, progress * 2.0) : mix (flash, routed (2), progress * 2.0 - 1.0));
}
