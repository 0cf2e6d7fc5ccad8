#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

uniform float time;
// Twists the picture within a radius by an oscillating angle.
void main()
{
    vec2 p = gl_TexCoord[0].xy - 0.5;
    float r = length (p);
    float frequency = mix (0.76, 24.0, parameter);
    float turn = r < intensity ? (1.0 - r / max (intensity, 0.0001)) * sin (2.0 * pi * frequency * time) * 3.0 : 0.0;
    float s = sin (turn), c = cos (turn);
    gl_FragColor = pictureAt (vec2 (c * p.x - s * p.y, s * p.x + c * p.y) + 0.5);
}
