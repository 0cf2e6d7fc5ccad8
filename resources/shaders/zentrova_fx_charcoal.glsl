#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

// Edges painted in a hue set by the energy over a background whose hue follows the bar.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float d = parameter / 100.0 + 0.001;
    vec3 c = picture().rgb;
    float edge = length (c - pictureAt (uv + vec2 (d, 0.0)).rgb) + length (c - pictureAt (uv + vec2 (0.0, d)).rgb);
    vec3 painted = mix (hueColour (barClock) * 0.2, hueColour (audioEnergy), clamp (edge * 2.0, 0.0, 1.0));
    gl_FragColor = vec4 (mix (c, painted, intensity), picture().a);
}
