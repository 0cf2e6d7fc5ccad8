#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_transition_variables.glsl");
#pragma include("zentrova_include_finish_transition_sampler_fade.glsl");

// The sum of the active inputs.
void main()
{
    vec4 c[8]; float isActive[8];
    inputs (c, isActive);
    vec4 sum = vec4 (0.0);
    for (int i = 0; i < 8; ++i) if (isActive[i] > 0.5) sum += c[i];
    finish (sum);
}
