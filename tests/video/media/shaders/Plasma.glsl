#pragma shadertoy;
#pragma input iChannel0 "%builtin%/tex00.jpg"
void mainImage(out vec4 fragColor, in vec2 fragCoord)
{
    vec2 uv = fragCoord / iResolution.xy;
    fragColor = vec4(0.5 + 0.5 * sin(iGlobalTime + uv.xyx * 6.0), 1.0);
}
