#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_pixel_functions.glsl");
#pragma include("zentrova_include_sampler_transition_variables.glsl");
#pragma include("zentrova_include_finish_transition_sampler_fade.glsl");

// H at the bottom, A on top, each laid on those below in its blend mode; inputs beyond C only
// as far as the input count allows.
void main()
{
    vec4 c[8]; float isActive[8];
    inputs (c, isActive);
    float mode[8];
    blendModes (mode);
    vec4 stack = vec4 (0.0);
    for (int i = 7; i >= 0; --i)
        if (isActive[i] > 0.5 && (i < 3 || float (i) < inputXCount)) stack = blended (stack, c[i], mode[i]);
    finish (stack);
}
