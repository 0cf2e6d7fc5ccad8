#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

uniform float time;
// Mirror symmetry around the centre, turning with time when parameter is not 0.
void main()
{
    float sectors = intensity * 25.0;
    vec2 p = gl_TexCoord[0].xy - 0.5;
    if (sectors <= 1.0)
    {
        gl_FragColor = picture();
        return;
    }
    float angle = atan (p.y, p.x) + (parameter != 0.0 ? time * parameter : 0.0);
    float sector = 2.0 * pi / floor (sectors);
    angle = abs (mod (angle, sector) - sector * 0.5);
    gl_FragColor = pictureAt (vec2 (cos (angle), sin (angle)) * length (p) + 0.5);
}
