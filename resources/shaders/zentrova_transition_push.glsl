#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

uniform float direction;
// The right picture slides in and pushes the left one out.
void main()
{
    vec2 step = direction < 0.25 ? vec2 (1.0, 0.0) : direction < 0.5 ? vec2 (-1.0, 0.0) : direction < 0.75 ? vec2 (0.0, 1.0) : vec2 (0.0, -1.0);
    vec2 uv = gl_TexCoord[0].xy;
    vec2 leftUv = uv + step * progress;
    vec2 rightUv = uv + step * (progress - 1.0);
    bool inLeft = all (greaterThanEqual (leftUv, vec2 (0.0))) && all (lessThanEqual (leftUv, vec2 (1.0)));
    finish (inLeft ? leftAt (leftUv) : rightAt (rightUv));
}
