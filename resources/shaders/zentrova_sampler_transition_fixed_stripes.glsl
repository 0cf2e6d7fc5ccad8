#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_transition_variables.glsl");
#pragma include("zentrova_include_finish_transition_sampler_fade.glsl");

// The stripes divide the drawn picture (its width in pixels), not a column's coordinates, which
// move with that column's transform.
uniform vec4 viewportSize;

// Each of the first inputXCount inputs in a stripe of its own, shown when active.
void main()
{
    vec4 c[8]; float isActive[8];
    inputs (c, isActive);
    float count = clamp (inputXCount, 1.0, 8.0);
    int stripe = int (min (floor (gl_FragCoord.x * viewportSize.z * count), count - 1.0));
    vec4 shown = vec4 (0.0);
    for (int i = 0; i < 8; ++i) if (i == stripe && isActive[i] > 0.5) shown = c[i];
    finish (shown);
}
