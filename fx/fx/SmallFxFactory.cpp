#include "fx/fx/SmallFxFactory.h"

#include "fx/audio/MelScale.h"
#include "fx/fx/DefaultTweakCombinator.h"
#include "fx/fx/RateParametersWrapper.h"
#include "fx/fx/ValueText.h"

#include <iterator>

namespace fx
{

namespace small_fx
{
using Tremolo = audio::TremoloUnit;
using Noise = audio::NoiseUnit;
using Crusher = audio::BitCrusherUnit;

TweakInfo real (const char* name, double defaultValue)
{
    return { name, TweakInfo::real, 0, 3, defaultValue, 1 };
}

/** An index into a table of count entries from a normalised value: the integer part of
    x × scale, never past the table's ends. */
int tableIndex (double x, double scale, int count)
{
    return juce::jlimit (0, count - 1, (int) (x * scale));
}

const char* const shapeNames[] = { "square", "sine", "triangle", "sawtooth" };
constexpr double tremoloLowestHz = 0.01, tremoloSpanHz = 49.99;

const TableFx<Tremolo>::Rows& tremoloRows()
{
    static const TableFx<Tremolo>::Rows rows {
        { real ("Kind", 0.0), [] (Tremolo& u, double x) { u.setWaveform (tableIndex (x, 3.0, 4)); },
          [] (const Tremolo& u) { return u.getWaveform() / 3.0; }, [] (const Tremolo& u) { return juce::String (shapeNames[juce::jlimit (0, 3, u.getWaveform())]); } },
        { real ("Rate", 0.5), [] (Tremolo& u, double x) { u.setRate (tremoloLowestHz + tremoloSpanHz * x); },
          [] (const Tremolo& u) { return (u.getRate() - tremoloLowestHz) / tremoloSpanHz; }, [] (const Tremolo& u) { return value_text::hertz (u.getRate()); } },
        { real ("Depth", 0.5), [] (Tremolo& u, double x) { u.setDepth (x); }, [] (const Tremolo& u) { return u.getDepth(); },
          [] (const Tremolo& u) { return value_text::percent (u.getDepth()); } },
        { { "Invert", TweakInfo::boolean, 0, 3, 0.0, 1 }, [] (Tremolo& u, double x) { u.setInvert (x == 1.0); },
          [] (const Tremolo& u) { return u.getInvert() ? 1.0 : 0.0; }, [] (const Tremolo& u) { return value_text::boolean (u.getInvert() ? 1.0 : 0.0); } },
    };
    return rows;
}

const audio::MelRange noiseBand (100.0, 14000.0);
const DecibelRange noiseDry (-96.0, 3.0), noiseFilterGain (-24.0, 24.0);

const TableFx<Noise>::Rows& noiseRows()
{
    static const TableFx<Noise>::Rows rows {
        { real ("Dry level", 0.5), [] (Noise& u, double x) { u.setDryGain (noiseDry.toGain (x)); },
          [] (const Noise& u) { return noiseDry.toNormalised (u.getDryGain()); }, [] (const Noise& u) { return value_text::decibels (noiseDry, u.getDryGain()); } },
        { real ("Filter frequency", 0.5), [] (Noise& u, double x) { u.setCentreFrequency (noiseBand.toHz (x)); },
          [] (const Noise& u) { return noiseBand.toNormalised (u.getCentreFrequency()); }, [] (const Noise& u) { return value_text::hertz (u.getCentreFrequency()); } },
        { real ("Filter resonance", 0.5), [] (Noise& u, double x) { u.setQ (0.1 + 14.9 * x); }, [] (const Noise& u) { return (u.getQ() - 0.1) / 14.9; },
          [] (const Noise& u) { return value_text::wholePercent ((u.getQ() - 0.1) / 14.9); } },
        { real ("Filter gain", 0.5), [] (Noise& u, double x) { u.setNoiseGain (noiseFilterGain.toGain (x)); },
          [] (const Noise& u) { return noiseFilterGain.toNormalised (u.getNoiseGain()); }, [] (const Noise& u) { return value_text::decibels (noiseFilterGain, u.getNoiseGain()); } },
        { real ("Mix level", 0.5), [] (Noise& u, double x) { u.setNoiseLevel (x); }, [] (const Noise& u) { return u.getNoiseLevel(); },
          [] (const Noise& u) { return value_text::percent (u.getNoiseLevel()); } },
    };
    return rows;
}

const audio::MelRange crusherRate (200.0, 16000.0);
const DecibelRange crusherShelf (-12.0, 12.0);
constexpr int bitTable[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 20, 24, 32 };
constexpr int bitEntries = (int) std::size (bitTable);

double bitsPosition (int bits)
{
    const auto found = std::find (std::begin (bitTable), std::end (bitTable), bits);
    return found == std::end (bitTable) ? 0.0 : (double) (found - std::begin (bitTable)) / (bitEntries - 1);
}

const TableFx<Crusher>::Rows& crusherRows()
{
    static const TableFx<Crusher>::Rows rows {
        { real ("Wet/Dry", 0.5), [] (Crusher& u, double x) { u.setMix (x); }, [] (const Crusher& u) { return u.getMix(); },
          [] (const Crusher& u) { return value_text::percent (u.getMix()); } },
        { real ("Filter resonance", 0.5), [] (Crusher& u, double x) { u.setQ (0.1 + 39.9 * x); }, [] (const Crusher& u) { return (u.getQ() - 0.1) / 39.9; },
          [] (const Crusher& u) { return value_text::wholePercent ((u.getQ() - 0.1) / 39.9); } },
        { real ("Filter gain", 0.5), [] (Crusher& u, double x) { u.setShelfGain (crusherShelf.toGain (x)); },
          [] (const Crusher& u) { return crusherShelf.toNormalised (u.getShelfGain()); }, [] (const Crusher& u) { return value_text::decibels (crusherShelf, u.getShelfGain()); } },
        { real ("Down-sampling freq", 0.5), [] (Crusher& u, double x) { u.setRate (crusherRate.toHz (x)); },
          [] (const Crusher& u) { return crusherRate.toNormalised (u.getRate()); }, [] (const Crusher& u) { return value_text::hertz (u.getRate()); } },
        { real ("Bit resolution", 0.5), [] (Crusher& u, double x) { u.setBits (bitTable[tableIndex (x, bitEntries - 1, bitEntries)]); },
          [] (const Crusher& u) { return bitsPosition (u.getBits()); }, [] (const Crusher& u) { return value_text::integer (u.getBits()); } },
    };
    return rows;
}

/** The noise effect, whose dry level combines as a product. */
class NoiseFx final : public TableFx<Noise>
{
public:
    explicit NoiseFx (int channels) : TableFx<Noise> ("Noise", std::make_unique<Noise> (channels), noiseRows()) {}

    core::Ref<TweakCombinator> createCombinator (int index) override
    {
        return index == 0 ? core::Ref<TweakCombinator> (new DefaultTweakCombinator()) : TableFx<Noise>::createCombinator (index);
    }
};
} // namespace small_fx

std::unique_ptr<TableFx<audio::TremoloUnit>> makeTremoloFx (int channels)
{
    auto unit = std::make_unique<audio::TremoloUnit> (channels);
    auto& tremolo = *unit;
    RateParametersWrapper::Settings settings { { { "Kind", false, 0.5 }, { "Rate", true, 0.5 }, { "Depth", false, 0.5 }, { "Invert", false, 0.0 } },
                                               1, 20.0, 100000.0, small_fx::tremoloLowestHz, small_fx::tremoloSpanHz };
    auto wrapper = std::make_unique<RateParametersWrapper> (settings, [&tremolo] (double hz) { tremolo.setRate (hz); });
    return std::make_unique<TableFx<audio::TremoloUnit>> ("Tremolo", std::move (unit), small_fx::tremoloRows(), std::move (wrapper));
}

std::unique_ptr<UnitFx> makeNoiseFx (int channels)
{
    return std::make_unique<small_fx::NoiseFx> (channels);
}

std::unique_ptr<TableFx<audio::BitCrusherUnit>> makeBitCrusherFx (int channels)
{
    return std::make_unique<TableFx<audio::BitCrusherUnit>> ("BitCrusher", std::make_unique<audio::BitCrusherUnit> (channels), small_fx::crusherRows());
}

} // namespace fx
