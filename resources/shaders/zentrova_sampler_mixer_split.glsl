#version 120
#pragma include("zentrova_include_sampler_pixel_functions.glsl");
uniform sampler2D textureA;
uniform float alphaA;
uniform vec3 textureRatioA;
uniform vec3 samplerKeyA;
uniform float samplerKeyAIsActive;
uniform float samplerKeyAToleranceParam1;
uniform float samplerKeyAToleranceParam2;
uniform sampler2D textureB;
uniform float alphaB;
uniform vec3 textureRatioB;
uniform vec3 samplerKeyB;
uniform float samplerKeyBIsActive;
uniform float samplerKeyBToleranceParam1;
uniform float samplerKeyBToleranceParam2;
uniform sampler2D textureC;
uniform float alphaC;
uniform vec3 textureRatioC;
uniform vec3 samplerKeyC;
uniform float samplerKeyCIsActive;
uniform float samplerKeyCToleranceParam1;
uniform float samplerKeyCToleranceParam2;
uniform sampler2D textureD;
uniform float alphaD;
uniform vec3 textureRatioD;
uniform vec3 samplerKeyD;
uniform float samplerKeyDIsActive;
uniform float samplerKeyDToleranceParam1;
uniform float samplerKeyDToleranceParam2;

vec4 inputAAt (vec2 uv) { return samplerInput (uv, textureA, textureRatioA, alphaA, samplerKeyA, samplerKeyAIsActive, samplerKeyAToleranceParam1, samplerKeyAToleranceParam2); }
vec4 inputA() { return inputAAt (gl_TexCoord[0].xy); }
vec4 inputBAt (vec2 uv) { return samplerInput (uv, textureB, textureRatioB, alphaB, samplerKeyB, samplerKeyBIsActive, samplerKeyBToleranceParam1, samplerKeyBToleranceParam2); }
vec4 inputB() { return inputBAt (gl_TexCoord[0].xy); }
vec4 inputCAt (vec2 uv) { return samplerInput (uv, textureC, textureRatioC, alphaC, samplerKeyC, samplerKeyCIsActive, samplerKeyCToleranceParam1, samplerKeyCToleranceParam2); }
vec4 inputC() { return inputCAt (gl_TexCoord[0].xy); }
vec4 inputDAt (vec2 uv) { return samplerInput (uv, textureD, textureRatioD, alphaD, samplerKeyD, samplerKeyDIsActive, samplerKeyDToleranceParam1, samplerKeyDToleranceParam2); }
vec4 inputD() { return inputDAt (gl_TexCoord[0].xy); }

// The four inputs in the four quarters: A top left, B top right, C bottom left, D bottom right.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    bool right = uv.x >= 0.5;
    bool bottom = uv.y >= 0.5;
    vec2 local = fract (uv * 2.0);
    gl_FragColor = bottom ? (right ? inputDAt (local) : inputCAt (local)) : (right ? inputBAt (local) : inputAAt (local));
}
