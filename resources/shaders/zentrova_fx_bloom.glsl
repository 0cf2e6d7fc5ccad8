#version 120
#pragma include("zentrova_include_fx.glsl");

// A blur of the picture added to it: wider with parameter and energy, more taps as parameter grows.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float radius = 0.025 * parameter * audioEnergy + 0.025;
    float thresholds[6];
    thresholds[0] = 0.0; thresholds[1] = 0.16; thresholds[2] = 0.33; thresholds[3] = 0.5; thresholds[4] = 0.66; thresholds[5] = 0.83;
    int taps = 7;
    for (int i = 0; i < 6; ++i)
        if (parameter > thresholds[i]) taps += 1;
    vec4 sum = vec4 (0.0);
    for (int i = 0; i < 13; ++i)
    {
        if (i >= taps) break;
        float offset = (float (i) / float (taps - 1) - 0.5) * 2.0 * radius;
        sum += pictureAt (uv + vec2 (offset, 0.0)) + pictureAt (uv + vec2 (0.0, offset));
    }
    vec4 blur = sum / float (2 * taps);
    gl_FragColor = clamp (picture() + blur * intensity * (1.0 + 1.5 * audioEnergy), 0.0, 1.0);
}
