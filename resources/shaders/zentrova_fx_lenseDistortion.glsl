#version 120
#pragma include("zentrova_include_fx.glsl");

// Barrel or pincushion distortion, plain and cubic.
void main()
{
    vec2 p = gl_TexCoord[0].xy - 0.5;
    float r2 = dot (p, p);
    float k = (intensity - 0.5) * 10.0;
    float cubic = (parameter - 0.5) * 10.0;
    vec2 uv = p * (1.0 + r2 * (k + cubic * sqrt (r2))) + 0.5;
    gl_FragColor = (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) ? vec4 (0.0, 0.0, 0.0, 1.0) : pictureAt (uv);
}
