#version 120
#pragma include("zentrova_include_fx.glsl");

uniform float flashR;
uniform float flashG;
uniform float flashB;
uniform float flashA;
// Flashes of a colour on the beat: intensity chooses how often, parameter the shape.
void main()
{
    float period = intensity > 0.8 ? 1.0 / 16.0 : intensity > 0.5 ? 1.0 / 8.0 : intensity > 0.25 ? 0.25 : 0.5;
    float phase = fract (barClock / period);
    float envelope = pow (1.0 - phase, 1.0 + 8.0 * parameter);
    gl_FragColor = mix (picture(), vec4 (flashR, flashG, flashB, flashA), envelope);
}
