#version 120
#pragma include("zentrova_include_transition_variables.glsl");

// The fader transitions that only weigh the two sides: fade, add, multiply, screen and volume
// share this source, told apart by their define.
void main()
{
    vec4 left = clamp (routed (0), 0.0, 1.0);
    vec4 right = clamp (routed (2), 0.0, 1.0);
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
    gl_FragColor = clamp (screenBlend (clamp (mixed, 0.0, 1.0), clamp (routed (1), 0.0, 1.0)), 0.0, 1.0) * alphaM;
}
