#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

// The fader transitions that only weigh the two sides: fade, add, multiply, screen and volume
// share this source, told apart by their define.
void main()
{
    vec4 left = routed (0);
    vec4 right = routed (2);
    float leftWeight = min (1.0, sqrt (max (0.0, 2.0 - 2.0 * progress)));
    float rightWeight = min (1.0, sqrt (max (0.0, 2.0 * progress)));
#if defined(TRANSITIONADD)
    vec4 mixed = left * leftWeight + right * rightWeight;
#elif defined(TRANSITIONSCREEN)
    vec4 mixed = screenBlend (left * leftWeight, right * rightWeight);
#elif defined(TRANSITIONMULTIPLY)
    vec4 mixed = mix (left, vec4 (1.0), progress) * mix (vec4 (1.0), right, progress);
#elif defined(TRANSITIONVOLUME)
    vec4 mixed = left + right;
#else
    vec4 mixed = mix (left, right, progress);
#endif
    finish (mixed);
}
