#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

// Both sides screen-blended with their colour channels drifting apart by the fader.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 shift = vec2 (0.05 * progress, 0.0);
    vec4 left = vec4 (leftAt (uv + shift).r, leftAt (uv).g, leftAt (uv - shift).b, 1.0) * (1.0 - progress);
    vec4 right = vec4 (rightAt (uv - shift).r, rightAt (uv).g, rightAt (uv + shift).b, 1.0) * progress;
    finish (screenBlend (left, right));
}
