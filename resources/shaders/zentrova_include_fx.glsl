// Uniforms every FX shares: the input picture and the user's and the music's controls.
uniform sampler2D textureA;
uniform float needsColorReordering;
uniform float intensity;
uniform float parameter;
uniform float audioEnergy;
uniform float barClock;

vec4 pictureAt (vec2 uv) { return texture2D (textureA, uv); }
vec4 picture() { return texture2D (textureA, gl_TexCoord[0].xy); }
