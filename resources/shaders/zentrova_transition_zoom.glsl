#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

// Zooms into the left picture until it gives way to the right one.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 inward = (uv - 0.5) / (1.0 + progress * 4.0) + 0.5;
    finish (mix (leftAt (inward), rightAt (uv), smoothstep (0.4, 1.0, progress)));
}
