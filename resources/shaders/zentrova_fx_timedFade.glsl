#version 120
#pragma include("zentrova_include_fx.glsl");

uniform float time;
uniform float fxStartTime;
uniform float fxMaxEndTime;
uniform float fxMinEndTime;
// Fades to black from the FX's start over a time that intensity shortens.
void main()
{
    float duration = max (mix (fxMaxEndTime, fxMinEndTime, intensity), 0.0001);
    float left = 1.0 - clamp ((time - fxStartTime) / duration, 0.0, 1.0);
    vec4 c = picture();
    gl_FragColor = vec4 (c.rgb * left, c.a);
}
