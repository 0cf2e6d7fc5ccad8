#version 120
#pragma include("zentrova_include_fx.glsl");

// Blurs along the rays towards the centre.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float samples = 1.0 + floor (29.0 * parameter);
    float amount = intensity * audioEnergy * 0.2;
    vec4 sum = vec4 (0.0);
    for (int i = 0; i < 30; ++i)
    {
        if (float (i) >= samples) break;
        sum += pictureAt (mix (uv, vec2 (0.5), amount * float (i) / samples));
    }
    gl_FragColor = sum / samples;
}
