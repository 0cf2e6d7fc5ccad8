// Every master mix ends here: the inputs and their activity in arrays, and the master fade. Each
// input is read through its own texture coordinates, which carry its column's transform and its
// ratio: the mixes run with the input placement vertex program (zentrova_sampler_input_placement),
// which hands them over as two components each (the software renderer interpolates every
// component handed over, for every pixel).
// The inputs' units are clamped to their edge, and each input's fringe blends its edge into black
// as a border would (see placedSamplerInput).
// The program picks what the mix uses: MIXERCOLOURS=0 when every column's colour controls are
// neutral, MIXERINPUTS=1, 2 or 4 when no column past A, B or D shows (see inputs), MIXERADD,
// MIXERMULTIPLY and MIXERSCREEN=0 when no column that shows blends by that mode (see blended),
// MIXERPLACED=1 when every input read lies exactly over the picture. The software renderer runs
// both sides of every branch for every pixel and reads every texture a branch reads, so what is
// off must not be compiled at all.
#ifndef MIXERCOLOURS
#define MIXERCOLOURS 1
#endif
#ifndef MIXERINPUTS
#define MIXERINPUTS 8
#endif
#ifndef MIXERADD
#define MIXERADD 1
#endif
#ifndef MIXERMULTIPLY
#define MIXERMULTIPLY 1
#endif
#ifndef MIXERSCREEN
#define MIXERSCREEN 1
#endif
varying vec2 placedA, placedB, placedC, placedD, placedE, placedF, placedG, placedH; // see the placement
#if MIXERPLACED
// Every input that shows lies over the picture (see zentrova_include_sampler_pixel_functions) and
// is read at the picture's own coordinates, one that does not shows nothing wherever it is read:
// the software renderer reads textures at one coordinate much faster than at eight.
varying vec2 pictureCoordinates;
#define coordinatesA pictureCoordinates
#define coordinatesB pictureCoordinates
#define coordinatesC pictureCoordinates
#define coordinatesD pictureCoordinates
#define coordinatesE pictureCoordinates
#define coordinatesF pictureCoordinates
#define coordinatesG pictureCoordinates
#define coordinatesH pictureCoordinates
#else
#define coordinatesA placedA
#define coordinatesB placedB
#define coordinatesC placedC
#define coordinatesD placedD
#define coordinatesE placedE
#define coordinatesF placedF
#define coordinatesG placedG
#define coordinatesH placedH
#endif
vec4 inputA() { return placedSamplerInput (coordinatesA, textureA, textureFringeA, alphaA, samplerKeyA, samplerKeyAIsActive, samplerKeyAToleranceParam1, samplerKeyAToleranceParam2); }
vec4 inputB() { return placedSamplerInput (coordinatesB, textureB, textureFringeB, alphaB, samplerKeyB, samplerKeyBIsActive, samplerKeyBToleranceParam1, samplerKeyBToleranceParam2); }
vec4 inputC() { return placedSamplerInput (coordinatesC, textureC, textureFringeC, alphaC, samplerKeyC, samplerKeyCIsActive, samplerKeyCToleranceParam1, samplerKeyCToleranceParam2); }
vec4 inputD() { return placedSamplerInput (coordinatesD, textureD, textureFringeD, alphaD, samplerKeyD, samplerKeyDIsActive, samplerKeyDToleranceParam1, samplerKeyDToleranceParam2); }
vec4 inputE() { return placedSamplerInput (coordinatesE, textureE, textureFringeE, alphaE, samplerKeyE, samplerKeyEIsActive, samplerKeyEToleranceParam1, samplerKeyEToleranceParam2); }
vec4 inputF() { return placedSamplerInput (coordinatesF, textureF, textureFringeF, alphaF, samplerKeyF, samplerKeyFIsActive, samplerKeyFToleranceParam1, samplerKeyFToleranceParam2); }
vec4 inputG() { return placedSamplerInput (coordinatesG, textureG, textureFringeG, alphaG, samplerKeyG, samplerKeyGIsActive, samplerKeyGToleranceParam1, samplerKeyGToleranceParam2); }
vec4 inputH() { return placedSamplerInput (coordinatesH, textureH, textureFringeH, alphaH, samplerKeyH, samplerKeyHIsActive, samplerKeyHToleranceParam1, samplerKeyHToleranceParam2); }

/** A premultiplied input through its column's colour controls; neutral controls cost nothing. */
vec4 coloured (vec4 c, float hue, float contrast, float brightness, float saturation)
{
#if MIXERCOLOURS
    if (c.a <= 0.0 || (hue == 0.0 && contrast == 1.0 && brightness == 1.0 && saturation == 1.0))
        return c;
    return vec4 (pictureControls (c.rgb / c.a, hue, contrast, brightness, saturation) * c.a, c.a);
#else
    return c;
#endif
}

/** The inputs the program reads, A onwards, and every input's activity. An input past the first
    MIXERINPUTS is not read: the mixer compiles that many only while each input past them is off,
    at zero opacity or muted, when it would read as transparent black (still counted as active by
    the mixes that count inputs, as its activity says). */
void inputs (out vec4 c[8], out float isActive[8])
{
    isActive[0] = samplerAIsActive; isActive[1] = samplerBIsActive; isActive[2] = samplerCIsActive; isActive[3] = samplerDIsActive;
    isActive[4] = samplerEIsActive; isActive[5] = samplerFIsActive; isActive[6] = samplerGIsActive; isActive[7] = samplerHIsActive;
    for (int i = 0; i < 8; ++i)
        c[i] = vec4 (0.0);
    c[0] = coloured (inputA(), hueA, contrastA, brightnessA, saturationA);
#if MIXERINPUTS > 1
    c[1] = coloured (inputB(), hueB, contrastB, brightnessB, saturationB);
#endif
#if MIXERINPUTS > 2
    c[2] = coloured (inputC(), hueC, contrastC, brightnessC, saturationC);
    c[3] = coloured (inputD(), hueD, contrastD, brightnessD, saturationD);
#endif
#if MIXERINPUTS > 4
    c[4] = coloured (inputE(), hueE, contrastE, brightnessE, saturationE);
    c[5] = coloured (inputF(), hueF, contrastF, brightnessF, saturationF);
    c[6] = coloured (inputG(), hueG, contrastG, brightnessG, saturationG);
    c[7] = coloured (inputH(), hueH, contrastH, brightnessH, saturationH);
#endif
}

void blendModes (out float mode[8])
{
    mode[0] = blendModeA; mode[1] = blendModeB; mode[2] = blendModeC; mode[3] = blendModeD;
    mode[4] = blendModeE; mode[5] = blendModeF; mode[6] = blendModeG; mode[7] = blendModeH;
}

/** A column laid on the layers below it in its blend mode, both premultiplied: 1 adds, 2
    multiplies, 3 screens; any other mode lays it over them. A variant compiles only the modes the
    columns that show use: one that shows nothing (transparent black) leaves the layers below as
    they are in every mode. */
vec4 blended (vec4 below, vec4 above, float mode)
{
#if MIXERADD
    if (mode == 1.0)
        return vec4 (below.rgb + above.rgb, above.a + below.a * (1.0 - above.a));
#endif
#if MIXERMULTIPLY
    if (mode == 2.0)
        return above * below + above * (1.0 - below.a) + below * (1.0 - above.a);
#endif
#if MIXERSCREEN
    if (mode == 3.0)
        return above + below - above * below;
#endif
    return over (below, above);
}

void finish (vec4 mixed)
{
    gl_FragColor = clamp (mixed, 0.0, 1.0) * alphaM;
}
