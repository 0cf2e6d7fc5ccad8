#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

uniform float endx;
uniform float endy;
// Tiles turn from the left picture to the right one, each at its own moment.
void main()
{
    vec2 tiles = max (vec2 (endx, endy), vec2 (1.0));
    vec2 tile = floor (gl_TexCoord[0].xy * tiles);
    float moment = fract (sin (dot (tile, vec2 (12.9898, 78.233))) * 43758.5453);
    finish (moment < progress ? routed (2) : routed (0));
}
