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
// Four-corner perspective and hue, contrast, brightness and saturation of one input.
void main()
{
    vec2 uv = perspectiveCorrected (gl_TexCoord[0].xy, vec4 (perspectiveX0, perspectiveX1, perspectiveX2, perspectiveX3),
                                    vec4 (perspectiveY0, perspectiveY1, perspectiveY2, perspectiveY3));
    vec4 c = pictureAt (uv);
    gl_FragColor = vec4 (pictureControls (c.rgb, hueM, contrastM, brightnessM, saturationM), c.a);
}
