#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

// Vertical lines whose thickness follows the brightness.
void main()
{
    float lines = 8.0 + floor (parameter * 120.0);
    vec2 uv = gl_TexCoord[0].xy;
    float cell = fract (uv.x * lines);
    vec4 c = pictureAt (vec2 ((floor (uv.x * lines) + 0.5) / lines, uv.y));
    gl_FragColor = abs (cell - 0.5) * 2.0 < luminance (c.rgb) ? c : vec4 (0.0, 0.0, 0.0, c.a);
}
