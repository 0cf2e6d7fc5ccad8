#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

uniform float direction;
// Squeezes the left picture against one edge while the right one takes the space.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    bool vertical = direction >= 0.5;
    bool reversed = mod (floor (direction * 4.0), 2.0) >= 1.0;
    float t = vertical ? uv.y : uv.x;
    if (reversed) t = 1.0 - t;
    float split = 1.0 - progress;
    vec4 c;
    if (t < split)
    {
        float local = t / max (split, 0.0001);
        local = reversed ? 1.0 - local : local;
        c = leftAt (vertical ? vec2 (uv.x, local) : vec2 (local, uv.y));
    }
    else
    {
        float local = (t - split) / max (progress, 0.0001);
        local = reversed ? 1.0 - local : local;
        c = rightAt (vertical ? vec2 (uv.x, local) : vec2 (local, uv.y));
    }
    finish (c);
}
