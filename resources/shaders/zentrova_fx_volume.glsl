#version 120
#pragma include("zentrova_include_fx.glsl");

// The picture faded by intensity and by the vertex colour.
void main()
{
    gl_FragColor = texture2D (textureA, gl_TexCoord[0].xy) * intensity * gl_Color;
}
