/*
 * Defines the presets' band tables and the laws that turn a control into a gain and a gain into a
 * filter description. EQAudioProcessor calls gainFromControl when a control moves and updateBand
 * when it applies the band, then reads the result through getFilterDesc. The derived presets
 * differ in their filters, in how gain shapes the description and in what a kill does to it.
 * Nothing here designs a filter; changes to a description count only once the equalizer is given
 * it.
 */
#include "ombra/EQAudioProcessorPreset.h"

#include <cmath>

namespace ombra
{

namespace eq_preset
{

IIRFilterDesc desc (int kind, int order, bool cascade, double frequency, double q)
{
    IIRFilterDesc d;
    d.kind = kind;
    d.order = order;
    d.cascade = cascade;
    d.frequency = frequency;
    d.q = q;
    d.sampleRate = 44100.0;
    return d;
}

/** The "DJM" bell law: the floor below it or when killed, and a width that follows the gain. */
void bellLaw (IIRFilterDesc& d, float gain, bool kill, float floor, float boostSlope, float cutSlope)
{
    // The floor is above zero in the presets that use this law, which keeps the logarithm below
    // finite.
    const auto g = kill || gain <= floor ? floor : gain;
    d.gain = g;
    const auto db = 20.0 * std::log10 ((double) g);
    // Unity gain is 0 dB and would give a q of 0, so it gets 1. With slopes 0.0193 and -0.0143, a
    // gain of 2 (6.02 dB) gives about 0.116 and the floor 0.0501 (-26 dB) about 0.372; the
    // negative cut slope keeps q positive.
    d.q = g == 1.0f ? 1.0 : g > 1.0f ? boostSlope * db : cutSlope * db;
}
} // namespace eq_preset

// Two straight lines meeting at mid for control 0.5. With 0.0501, 1, 2, control 0.25 gives about
// 0.525 and 0.75 gives 1.5. Nothing is clamped here; setControl limits the control first.
float AsymmetricParameterMapping::toGain (float c) const noexcept
{
    return c < 0.5f ? lo + 2.0f * c * (mid - lo) : mid + (c - 0.5f) * 2.0f * (hi - mid);
}

// The inverse of toGain: with the same mapping, 1.5 gives 0.75. Gains outside lo to hi give
// positions outside 0 to 1.
float AsymmetricParameterMapping::toControl (float g) const noexcept
{
    return g < mid ? (g - lo) / (mid - lo) * 0.5f : (g - mid) / (hi - mid) * 0.5f + 0.5f;
}

EQAudioProcessorPreset::EQAudioProcessorPreset (std::array<Band, numBands> presetBands,
                                                std::array<AsymmetricParameterMapping, numBands> presetMappings,
                                                bool isParallelPreset, bool hasKillStage)
    : bands (presetBands), mappings (presetMappings), parallel (isParallelPreset), killStage (hasKillStage)
{
}

// The plain law ignores the kill; presets that react to it override this.
void EQAudioProcessorPreset::updateBand (int band, float gain, bool)
{
    bands[(size_t) band].desc.gain = gain;
}

float EQAudioProcessorPreset::gainFromControl (int band, float control) const
{
    return mappings[(size_t) band].toGain (control);
}

float EQAudioProcessorPreset::controlFromGain (int band, float gain) const
{
    return mappings[(size_t) band].toControl (gain);
}

bool EQAudioProcessorPreset::isBandKilled (int band) const
{
    const auto& b = bands[(size_t) band];
    // Exact comparison works for the bell presets because bellLaw stores the floor unchanged. A
    // gain turned down to the floor therefore counts as killed too.
    return b.desc.gain == (double) b.floor;
}

IIRFilterDesc* EQAudioProcessorPreset::getFilterDesc (int band)
{
    return juce::isPositiveAndBelow (band, numBands) ? &bands[(size_t) band].desc : nullptr;
}

// Only the descriptions change; filters already designed keep their old rate until they are
// updated or rebuilt.
void EQAudioProcessorPreset::setSampleRate (double rate)
{
    for (auto& b : bands)
        b.desc.sampleRate = rate;
}

// The change mark describes the latest update only: a second call with the same kill state clears
// it again.
void EQAudioProcessorPreset::trackKill (int band, bool kill)
{
    killChanged[(size_t) band] = killState[(size_t) band] != kill;
    killState[(size_t) band] = kill;
}

// The order must match the names in getName. An index outside 1 to 3 gives the classic preset.
std::unique_ptr<EQAudioProcessorPreset> EQAudioProcessorPreset::create (int index)
{
    switch (index)
    {
        case 1: return std::make_unique<DJM2000EQPreset>();
        case 2: return std::make_unique<DJM2000EQISOPreset>();
        case 3: return std::make_unique<DJM2000ISOPreset>();
        default: return std::make_unique<ClassicEQPreset>();
    }
}

juce::String EQAudioProcessorPreset::getName (int index)
{
    const char* names[] = { "ZT classic", "DJM", "DJM EQ + ISO KILLS", "ISOLATOR" };
    return juce::isPositiveAndBelow (index, numPresets) ? juce::String (names[index]) : juce::String();
}

ClassicEQPreset::ClassicEQPreset()
    : EQAudioProcessorPreset ({ Band { eq_preset::desc (IIRFilterDesc::lowShelf, 2, false, 200, 0.9999), 0.9999f, 0.9999f, 0.1f },
                                Band { eq_preset::desc (IIRFilterDesc::peaking, 2, false, 2000, 0.9999), 0.9999f, 0.9999f, 0.1f },
                                Band { eq_preset::desc (IIRFilterDesc::highShelf, 2, false, 5000, 0.9999), 0.9999f, 0.9999f, 0.1f } },
                              { AsymmetricParameterMapping { 0, 1, 1.4f }, { 0, 1, 2 }, { 0, 1, 2 } }, false, false)
{
}

void ClassicEQPreset::updateBand (int band, float gain, bool kill)
{
    const auto floor = bands[(size_t) band].floor;
    // The gain is squared: 0.5 becomes 0.25, and a low control fully up, 1.4, becomes 1.96. A
    // kill, or a gain at or below 0.1, gives about 0.01, so the band is never fully silent.
    bands[(size_t) band].desc.gain = kill || gain <= floor ? (double) floor * floor : (double) gain * gain;
}

float ClassicEQPreset::gainFromControl (int band, float control) const
{
    // For the upper two bands the doubled control equals what their 0, 1, 2 mappings would give.
    return band == 0 ? mappings[0].toGain (control) : 2.0f * control;
}

float ClassicEQPreset::controlFromGain (int band, float gain) const
{
    return band == 0 ? mappings[0].toControl (gain) : gain * 0.5f;
}

DJM2000EQPreset::DJM2000EQPreset() : DJM2000EQPreset (false) {}

// The q values here last only until the first updateBand, which derives q from the gain.
DJM2000EQPreset::DJM2000EQPreset (bool hasKillStage)
    : EQAudioProcessorPreset ({ Band { eq_preset::desc (IIRFilterDesc::peaking, 2, false, 70, 0.0193), 0.0193f, -0.0143f, 0.0501f },
                                Band { eq_preset::desc (IIRFilterDesc::peaking, 2, false, 1000, 0.0241), 0.0241f, -0.02f, 0.0501f },
                                Band { eq_preset::desc (IIRFilterDesc::peaking, 2, false, 12000, 0.0267), 0.0267f, -0.014f, 0.0501f } },
                              { AsymmetricParameterMapping { 0.0501f, 1, 2 }, { 0.0501f, 1, 2 }, { 0.0501f, 1, 2 } },
                              false, hasKillStage)
{
}

void DJM2000EQPreset::updateBand (int band, float gain, bool kill)
{
    auto& b = bands[(size_t) band];
    eq_preset::bellLaw (b.desc, gain, kill, b.floor, b.boostSlope, b.cutSlope);
}

DJM2000EQISOPreset::DJM2000EQISOPreset() : DJM2000EQPreset (true) {}

void DJM2000EQISOPreset::updateBand (int band, float gain, bool kill)
{
    // The bell still goes to its floor on a kill; the kill state is recorded in addition.
    trackKill (band, kill);
    DJM2000EQPreset::updateBand (band, gain, kill);
}

DJM2000ISOPreset::DJM2000ISOPreset()
    : EQAudioProcessorPreset ({ Band { eq_preset::desc (IIRFilterDesc::butterworthLowPass, 4, true, 250, 0.01), 0, 0, 0.05f },
                                Band { eq_preset::desc (IIRFilterDesc::bandPass, 8, true, 1200, 0.155), 0.155f, 0.155f, 0.05f },
                                Band { eq_preset::desc (IIRFilterDesc::butterworthHighPass, 4, true, 4800, 0.01), 0, 0, 0.05f } },
                              { AsymmetricParameterMapping { 0, 1, 2 }, { 0, 1, 2 }, { 0, 1, 2 } }, true, false)
{
}

void DJM2000ISOPreset::updateBand (int band, float gain, bool kill)
{
    trackKill (band, kill);
    auto& d = bands[(size_t) band].desc;
    // At or below 0.05 the gain falls with its cube: 0.025 becomes 0.25 * 0.025 = 0.00625. The
    // factor reaches 1 at 0.05, so the curve joins the straight part without a jump. A kill gives
    // exactly 0, not a floor.
    d.gain = kill ? 0.0 : gain <= 0.05f ? std::pow (gain / 0.05, 2.0) * gain : (double) gain;
    // Puts back the band pass's q, which a caller may have changed through getFilterDesc.
    if (band == 1)
        d.q = 0.155;
}

bool DJM2000ISOPreset::isBandKilled (int band) const
{
    // True for a gain of 0 as well as for a kill, since both end at exactly 0.
    return bands[(size_t) band].desc.gain == 0.0;
}

} // namespace ombra
