// Every master mix ends here: the inputs and their activity in arrays, and the master fade. Each
// input is read through its own texture coordinates, which carry its column's transform.
vec4 inputAAt (vec2 uv) { return samplerInput (uv, textureA, textureRatioA, alphaA, samplerKeyA, samplerKeyAIsActive, samplerKeyAToleranceParam1, samplerKeyAToleranceParam2); }
vec4 inputA() { return inputAAt (gl_TexCoord[0].xy); }
vec4 inputBAt (vec2 uv) { return samplerInput (uv, textureB, textureRatioB, alphaB, samplerKeyB, samplerKeyBIsActive, samplerKeyBToleranceParam1, samplerKeyBToleranceParam2); }
vec4 inputB() { return inputBAt (gl_TexCoord[1].xy); }
vec4 inputCAt (vec2 uv) { return samplerInput (uv, textureC, textureRatioC, alphaC, samplerKeyC, samplerKeyCIsActive, samplerKeyCToleranceParam1, samplerKeyCToleranceParam2); }
vec4 inputC() { return inputCAt (gl_TexCoord[2].xy); }
vec4 inputDAt (vec2 uv) { return samplerInput (uv, textureD, textureRatioD, alphaD, samplerKeyD, samplerKeyDIsActive, samplerKeyDToleranceParam1, samplerKeyDToleranceParam2); }
vec4 inputD() { return inputDAt (gl_TexCoord[3].xy); }
vec4 inputEAt (vec2 uv) { return samplerInput (uv, textureE, textureRatioE, alphaE, samplerKeyE, samplerKeyEIsActive, samplerKeyEToleranceParam1, samplerKeyEToleranceParam2); }
vec4 inputE() { return inputEAt (gl_TexCoord[4].xy); }
vec4 inputFAt (vec2 uv) { return samplerInput (uv, textureF, textureRatioF, alphaF, samplerKeyF, samplerKeyFIsActive, samplerKeyFToleranceParam1, samplerKeyFToleranceParam2); }
vec4 inputF() { return inputFAt (gl_TexCoord[5].xy); }
vec4 inputGAt (vec2 uv) { return samplerInput (uv, textureG, textureRatioG, alphaG, samplerKeyG, samplerKeyGIsActive, samplerKeyGToleranceParam1, samplerKeyGToleranceParam2); }
vec4 inputG() { return inputGAt (gl_TexCoord[6].xy); }
vec4 inputHAt (vec2 uv) { return samplerInput (uv, textureH, textureRatioH, alphaH, samplerKeyH, samplerKeyHIsActive, samplerKeyHToleranceParam1, samplerKeyHToleranceParam2); }
vec4 inputH() { return inputHAt (gl_TexCoord[7].xy); }

void inputs (out vec4 c[8], out float isActive[8])
{
    c[0] = inputA(); c[1] = inputB(); c[2] = inputC(); c[3] = inputD();
    c[4] = inputE(); c[5] = inputF(); c[6] = inputG(); c[7] = inputH();
    isActive[0] = samplerAIsActive; isActive[1] = samplerBIsActive; isActive[2] = samplerCIsActive; isActive[3] = samplerDIsActive;
    isActive[4] = samplerEIsActive; isActive[5] = samplerFIsActive; isActive[6] = samplerGIsActive; isActive[7] = samplerHIsActive;
}

void finish (vec4 mixed)
{
    gl_FragColor = clamp (mixed, 0.0, 1.0) * alphaM;
}
