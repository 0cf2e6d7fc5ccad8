#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

uniform float perspectiveX0;
uniform float perspectiveX1;
uniform float perspectiveX2;
uniform float perspectiveX3;
uniform float perspectiveY0;
uniform float perspectiveY1;
uniform float perspectiveY2;
uniform float perspectiveY3;
uniform float hueM;
uniform float contrastM;
uniform float brightnessM;
uniform float saturationM;
// Four-corner perspective and hue, contrast, brightness and saturation of one input. The program
// picks what its values use: PICTURECOLOURS=0 while the colour controls are neutral,
// PICTUREPERSPECTIVE=0 while the corners are the picture's own. The software renderer runs both
// sides of every branch for every pixel of the full-screen output, so what is off is not compiled.
#ifndef PICTURECOLOURS
#define PICTURECOLOURS 1
#endif
#ifndef PICTUREPERSPECTIVE
#define PICTUREPERSPECTIVE 1
#endif
void main()
{
#if PICTUREPERSPECTIVE
    vec2 uv = perspectiveCorrected (gl_TexCoord[0].xy, vec4 (perspectiveX0, perspectiveX1, perspectiveX2, perspectiveX3),
                                    vec4 (perspectiveY0, perspectiveY1, perspectiveY2, perspectiveY3));
#else
    vec2 uv = gl_TexCoord[0].xy;
#endif
    vec4 c = pictureAt (uv);
#if PICTURECOLOURS
    gl_FragColor = vec4 (pictureControls (c.rgb, hueM, contrastM, brightnessM, saturationM), c.a);
#else
    gl_FragColor = c;
#endif
}
