#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");
uniform float angle;
uniform float softEdge;

// A wipe whose edge is painted in the colours of the rainbow.
void main()
{
    vec2 uv = gl_TexCoord[0].xy - 0.5;
    vec2 direction = vec2 (cos (angle * 2.0 * pi), sin (angle * 2.0 * pi));
    float position = dot (uv, direction) / (abs (direction.x) * 0.5 + abs (direction.y) * 0.5) * 0.5 + 0.5;
    float edge = max (softEdge, 0.0001);
    float front = progress * (1.0 + edge);
    float reveal = smoothstep (position - edge, position, front);
    float band = 1.0 - abs (reveal - 0.5) * 2.0;
    vec4 mixed = mix (routed (0), routed (2), reveal);
    finish (mix (mixed, vec4 (hueColour ((front - position) / edge), 1.0), band));
}
