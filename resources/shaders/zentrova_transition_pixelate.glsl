#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

// Coarser up to the middle of the fader, then finer into the right side.
void main()
{
    float coarseness = 1.0 - abs (progress - 0.5) * 2.0;
    float cells = mix (400.0, 8.0, coarseness);
    vec2 uv = (floor (gl_TexCoord[0].xy * cells) + 0.5) / cells;
    finish (progress < 0.5 ? leftAt (uv) : rightAt (uv));
}
