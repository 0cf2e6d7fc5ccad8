#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_transition_variables.glsl");
#pragma include("zentrova_include_finish_transition_sampler_fade.glsl");

// The stripes divide the drawn picture (its width in pixels), not a column's coordinates, which
// move with that column's transform.
uniform vec4 viewportSize;

// The active inputs side by side in equal vertical stripes.
void main()
{
    vec4 c[8]; float isActive[8];
    inputs (c, isActive);
    float count = 0.0;
    for (int i = 0; i < 8; ++i) if (isActive[i] > 0.5) count += 1.0;
    float stripe = floor (gl_FragCoord.x * viewportSize.z * max (count, 1.0));
    vec4 shown = vec4 (0.0);
    float seen = 0.0;
    for (int i = 0; i < 8; ++i)
        if (isActive[i] > 0.5) { if (seen == stripe) shown = c[i]; seen += 1.0; }
    finish (shown);
}
