#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_transition_variables.glsl");
#pragma include("zentrova_include_finish_transition_sampler_fade.glsl");

// The product of the active inputs; black when none is active.
void main()
{
    vec4 c[8]; float isActive[8];
    inputs (c, isActive);
    vec4 product = vec4 (1.0);
    bool anyActive = false;
    for (int i = 0; i < 8; ++i) if (isActive[i] > 0.5) { product *= c[i]; anyActive = true; }
    finish (anyActive ? product : vec4 (0.0, 0.0, 0.0, 1.0));
}
