#version 120
#pragma include("zentrova_include_fx.glsl");

// The picture unchanged: the FX of a slot that has none.
void main() { gl_FragColor = picture(); }
