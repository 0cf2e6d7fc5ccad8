#version 120
#pragma include("zentrova_include_fx.glsl");

// The picture repeated in a grid around the centre, more copies with more energy.
void main()
{
    vec2 copies = vec2 (intensity, parameter) * audioEnergy * 10.0 + 1.0;
    gl_FragColor = pictureAt (fract ((gl_TexCoord[0].xy - 0.5) * copies + 0.5));
}
