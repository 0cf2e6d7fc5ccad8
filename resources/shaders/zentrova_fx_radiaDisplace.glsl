#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

uniform float divider;
// Moves each point away from the centre by the brightness found there.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float l = luminance (picture().rgb);
    float amount = mix (l, 1.0 - l, clamp (parameter + audioEnergy / 2.0, 0.0, 1.0)) * (intensity + audioEnergy / 2.0) * divider;
    gl_FragColor = pictureAt (uv + (uv - 0.5) * amount * 0.1);
}
