// One input of a sampler mix: its texture coordinates multiplied about the centre by its ratio (a
// ratio above 1 shows the picture smaller, with black around it; below 1, a part of it larger),
// faded by its alpha and, when its key is active, made transparent where its colour is near the key
// colour (distance in YCbCr, fully keyed below tolerance 1, untouched above tolerance 2). The result
// is premultiplied.
// A mix whose program is told MIXERKEYS=0 has no key in use: the software renderer runs both
// sides of a branch, so the key's arithmetic would cost every pixel even when skipped.
#ifndef MIXERKEYS
#define MIXERKEYS 1
#endif
// A mix told MIXERPLACED=1 shows only inputs that lie exactly over the picture it draws, each
// texture at least as large: every pixel falls inside every input, past any fringe (see
// MixerPlane::liesOverThePicture), and neither is looked for.
#ifndef MIXERPLACED
#define MIXERPLACED 0
#endif
vec3 toYCbCr (vec3 c)
{
    return vec3 (dot (c, vec3 (0.299, 0.587, 0.114)), dot (c, vec3 (-0.168736, -0.331264, 0.5)),
                 dot (c, vec3 (0.5, -0.418688, -0.081312)));
}

/** The input at coordinates already multiplied by its ratio (see samplerInput). fringe: the
    input's size in texels and the border's share of its edge texels, 0.5 when its unit is clamped
    to the edge and filtered linearly, 0 when the unit draws its own border: the software renderer
    reads a clamped unit much faster, and the edge texels are blended here into the border's
    opaque black as a border would, by the weight a linear filter gives the texels inside. */
vec4 placedSamplerInput (vec2 uv, sampler2D tex, vec3 fringe, float alpha, vec3 key, float keyActive, float tolerance1, float tolerance2)
{
#if MIXERPLACED
    vec4 c = texture2D (tex, uv);
#else
    // Written so that a coordinate that is not a number (a ratio sent as one) counts as outside.
    if (! (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0))
        return vec4 (0.0);
    vec2 inside = clamp (min (uv, 1.0 - uv) * fringe.xy + 1.0 - fringe.z, 0.0, 1.0);
    vec4 c = mix (vec4 (0.0, 0.0, 0.0, 1.0), texture2D (tex, uv), inside.x * inside.y);
#endif
    float a = c.a * clamp (alpha, 0.0, 1.0);
#if MIXERKEYS
    if (keyActive > 0.5)
    {
        float distance = length (toYCbCr (c.rgb).yz - toYCbCr (key).yz);
        a *= smoothstep (tolerance1, max (tolerance2, tolerance1 + 0.0001), distance);
    }
#endif
    return vec4 (c.rgb * a, a);
}

vec4 samplerInput (vec2 at, sampler2D tex, vec3 ratio, float alpha, vec3 key, float keyActive, float tolerance1, float tolerance2)
{
    return placedSamplerInput ((at - 0.5) * ratio.xy + 0.5, tex, vec3 (0.0), alpha, key, keyActive, tolerance1, tolerance2);
}

/** b laid over a, both premultiplied. */
vec4 over (vec4 a, vec4 b) { return b + a * (1.0 - b.a); }
