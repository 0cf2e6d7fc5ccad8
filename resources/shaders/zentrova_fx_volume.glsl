#version 120
#pragma include("zentrova_include_fx.glsl");

// The picture faded by intensity and by the vertex colour.
void main() { gl_FragColor = picture() * intensity * gl_Color; }
