#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_transition_variables.glsl");
#pragma include("zentrova_include_finish_transition_sampler_fade.glsl");

// A screen blend of the active inputs, each weighted by its share of the total alpha.
void main()
{
    vec4 c[8]; float isActive[8];
    inputs (c, isActive);
    float total = 0.0;
    for (int i = 0; i < 8; ++i) total += isActive[i] > 0.5 ? c[i].a : 0.0;
    vec4 mixed = vec4 (0.0);
    for (int i = 0; i < 8; ++i)
        if (isActive[i] > 0.5 && total > 0.0)
            mixed = vec4 (1.0) - (vec4 (1.0) - mixed) * (vec4 (1.0) - c[i] * min (1.0, c[i].a / total * 8.0));
    finish (mixed);
}
