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

vec4 placed (mat4 transform, vec3 ratio)
{
    vec4 tc = transform * gl_MultiTexCoord0;
    return vec4 ((tc.xy - 0.5) * ratio.xy + 0.5, tc.zw);
}

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    gl_TexCoord[0] = placed (textureMatrixA, textureRatioA);
    gl_TexCoord[1] = placed (textureMatrixB, textureRatioB);
    gl_TexCoord[2] = placed (textureMatrixC, textureRatioC);
    gl_TexCoord[3] = placed (textureMatrixD, textureRatioD);
    gl_TexCoord[4] = placed (textureMatrixE, textureRatioE);
    gl_TexCoord[5] = placed (textureMatrixF, textureRatioF);
    gl_TexCoord[6] = placed (textureMatrixG, textureRatioG);
    gl_TexCoord[7] = placed (textureMatrixH, textureRatioH);
}
