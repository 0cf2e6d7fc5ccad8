#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

uniform float direction;
// Both pictures squeezed towards the middle, most at the fader's centre.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float squeeze = 1.0 + 3.0 * (1.0 - abs (progress - 0.5) * 2.0);
    vec2 scale = direction < 0.5 ? vec2 (squeeze, 1.0) : vec2 (1.0, squeeze);
    vec2 squeezed = (uv - 0.5) * scale + 0.5;
    bool inside = all (greaterThanEqual (squeezed, vec2 (0.0))) && all (lessThanEqual (squeezed, vec2 (1.0)));
    finish (inside ? mix (leftAt (squeezed), rightAt (squeezed), progress) : vec4 (0.0, 0.0, 0.0, 1.0));
}
