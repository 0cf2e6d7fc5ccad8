// Uniforms of the four-input fader transitions (after the pixel functions, whose screen blend finishes them). routeA..routeD come as defines: 0 the fader's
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

/** The sum of the inputs routed to one place (0, 1 or 2) at a point of the picture. */
vec4 routedAt (int place, vec2 uv)
{
    vec4 sum = vec4 (0.0);
    if (routeA == place) sum += texture2D (textureA, uv) * alphaA;
    if (routeB == place) sum += texture2D (textureB, uv) * alphaB;
    if (routeC == place) sum += texture2D (textureC, uv) * alphaC;
    if (routeD == place) sum += texture2D (textureD, uv) * alphaD;
    return clamp (sum, 0.0, 1.0);
}

vec4 routed (int place) { return routedAt (place, gl_TexCoord[0].xy); }
vec4 leftAt (vec2 uv) { return routedAt (0, uv); }
vec4 rightAt (vec2 uv) { return routedAt (2, uv); }

/** The inputs past the fader go over the fader's mix, then the master alpha fades it all. */
void finish (vec4 mixed) { gl_FragColor = clamp (screenBlend (clamp (mixed, 0.0, 1.0), routed (1)), 0.0, 1.0) * alphaM; }
