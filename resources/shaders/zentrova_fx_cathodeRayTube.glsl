#version 120
#pragma include("zentrova_include_fx.glsl");

uniform float time;
// An old screen: colour channels split apart, a dark rim, moving scan lines and flicker.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float split = 0.002 + 0.02 * parameter;
    vec4 c = vec4 (pictureAt (uv + vec2 (split, 0.0)).r, picture().g, pictureAt (uv - vec2 (split, 0.0)).b, picture().a);
    float vignette = 1.0 - audioEnergy * 0.8 * dot (uv - 0.5, uv - 0.5) * 2.0;
    float scan = 0.85 + 0.15 * sin ((uv.y + time * 0.1) * 800.0);
    float flicker = 0.95 + 0.05 * sin (time * 60.0);
    vec4 tube = vec4 (c.rgb * vignette * scan * flicker, c.a);
    gl_FragColor = mix (picture(), tube, intensity);
}
