#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

uniform float time;
// Circular waves running over the change from one side to the other.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 p = uv - 0.5;
    float r = length (p);
    vec2 offset = (r > 0.0 ? p / r : vec2 (0.0)) * sin (r * 20.0 - time * 10.0) * 0.05 * (1.0 - abs (progress - 0.5) * 2.0);
    finish (mix (leftAt (uv + offset), rightAt (uv + offset), progress));
}
