#version 120
// The vertex stage of the master mixes: each input's texture coordinates, through its column's
// transform, multiplied about the centre by its ratio (tc' = (tc - 0.5) * ratio + 0.5). The map is
// affine, so placing the quad's corners places every pixel between them as the fragment stage
// would, and the mixes' fragment stage reads the placed coordinates as they come: the software
// renderer samples a texture much faster at a coordinate it interpolates than at one a fragment
// program computes.
uniform mat4 worldViewProj;
uniform mat4 textureMatrixA;
uniform mat4 textureMatrixB;
uniform mat4 textureMatrixC;
uniform mat4 textureMatrixD;
uniform mat4 textureMatrixE;
uniform mat4 textureMatrixF;
uniform mat4 textureMatrixG;
uniform mat4 textureMatrixH;
uniform vec3 textureRatioA;
uniform vec3 textureRatioB;
uniform vec3 textureRatioC;
uniform vec3 textureRatioD;
uniform vec3 textureRatioE;
uniform vec3 textureRatioF;
uniform vec3 textureRatioG;
uniform vec3 textureRatioH;

// Only the two components the mixes read: the software renderer interpolates every component a
// vertex program hands over, for every pixel, and the four of gl_TexCoord cost a mix of eight inputs
// a few per cent of its time.
varying vec2 placedA, placedB, placedC, placedD, placedE, placedF, placedG, placedH;
// The picture's own coordinates, where every input that lies over it is read (MIXERPLACED).
varying vec2 pictureCoordinates;

vec2 placed (mat4 transform, vec3 ratio)
{
    vec4 tc = transform * gl_MultiTexCoord0;
    return (tc.xy - 0.5) * ratio.xy + 0.5;
}

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    pictureCoordinates = gl_MultiTexCoord0.xy;
    placedA = placed (textureMatrixA, textureRatioA);
    placedB = placed (textureMatrixB, textureRatioB);
    placedC = placed (textureMatrixC, textureRatioC);
    placedD = placed (textureMatrixD, textureRatioD);
    placedE = placed (textureMatrixE, textureRatioE);
    placedF = placed (textureMatrixF, textureRatioF);
    placedG = placed (textureMatrixG, textureRatioG);
    placedH = placed (textureMatrixH, textureRatioH);
}
