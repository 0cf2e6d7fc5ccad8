// Uniforms of the four-input fader transitions. routeA..routeD come as defines: 0 the fader's
// left side, 1 past the fader, 2 its right side.
uniform sampler2D textureA;
uniform sampler2D textureB;
uniform sampler2D textureC;
uniform sampler2D textureD;
uniform float progress;
uniform float alphaA;
uniform float alphaB;
uniform float alphaC;
uniform float alphaD;
uniform float alphaM;

vec4 inputA() { return texture2D (textureA, gl_TexCoord[0].xy) * alphaA; }
vec4 inputB() { return texture2D (textureB, gl_TexCoord[0].xy) * alphaB; }
vec4 inputC() { return texture2D (textureC, gl_TexCoord[0].xy) * alphaC; }
vec4 inputD() { return texture2D (textureD, gl_TexCoord[0].xy) * alphaD; }

/** The sum of the inputs routed to one place (0, 1 or 2). */
vec4 routed (int place)
{
    vec4 sum = vec4 (0.0);
    if (routeA == place) sum += inputA();
    if (routeB == place) sum += inputB();
    if (routeC == place) sum += inputC();
    if (routeD == place) sum += inputD();
    return sum;
}

vec4 screenBlend (vec4 a, vec4 b)
{
    return vec4 (1.0) - (vec4 (1.0) - a) * (vec4 (1.0) - b);
}
