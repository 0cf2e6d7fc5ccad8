#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

// A tiled copy added on the picture, pulsing with the bar.
void main()
{
    vec2 tiles = vec2 (64.0 * intensity, 48.0 * parameter) + 1.0;
    vec4 tiled = pictureAt (fract (gl_TexCoord[0].xy * tiles));
    gl_FragColor = clamp (picture() + tiled * (0.5 + 0.5 * sin (2.0 * pi * barClock)), 0.0, 1.0);
}
