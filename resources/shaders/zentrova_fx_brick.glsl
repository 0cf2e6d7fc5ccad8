#version 120
#pragma include("zentrova_include_fx.glsl");

// Bricks: the picture pixelated into cells, odd rows shifted by the energy.
void main()
{
    vec2 cells = vec2 (800.0 - 780.0 * intensity, 600.0 - 580.0 * parameter);
    vec2 uv = gl_TexCoord[0].xy * cells;
    if (mod (floor (uv.y), 2.0) >= 1.0) uv.x += audioEnergy;
    gl_FragColor = pictureAt ((floor (uv) + 0.5) / cells);
}
