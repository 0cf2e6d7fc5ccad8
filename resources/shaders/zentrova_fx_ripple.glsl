#version 120
#pragma include("zentrova_include_fx.glsl");

uniform float cycleClock;
// Circular waves from the centre.
void main()
{
    vec2 p = (gl_TexCoord[0].xy - 0.5) * vec2 (1.5, 1.0);
    float r = length (p);
    float wave = 0.2 * intensity * sin (r * 70.0 * audioEnergy - 20.0 * parameter * barClock) * 0.1;
    vec2 direction = r > 0.0 ? p / r : vec2 (0.0);
    gl_FragColor = pictureAt (gl_TexCoord[0].xy + direction * wave);
}
