/*
 * Builds the tremolo, noise, bit crusher and auto filter effects from tables of rows. A value set
 * on a tweak passes through TableFx, which drops NaN and clamps to 0..1, and then through the
 * row's mapping into the unit. Reading runs the inverse mapping on what the unit holds, so each
 * getter and text must match its setter. The tables are static and shared by all effects of a
 * kind, and row order is the tweak numbering. The tremolo and the auto filter also get a wrapper
 * whose callback sets the rate on the same unit.
 */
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

TweakInfo real (const juce::String& name, double defaultValue)
{
    return { name, TweakInfo::real, 0, 3, defaultValue, 1 };
}

/** An index into a table of count entries from a normalised value: the integer part of
    x × scale, never past the table's ends. */
int tableIndex (double x, double scale, int count)
{
    // The cast truncates: with scale 3 and count 4, an x of 0.99 gives 2.97 and so index 2, and
    // the last entry needs x = 1.0. The getters return index / scale, which leads back to the same
    // index.
    return juce::jlimit (0, count - 1, (int) (x * scale));
}

// Indexed by the unit's waveform number, so the order matters. The tremolo uses all four names,
// the auto filter only the first three.
const char* const shapeNames[] = { "square", "sine", "triangle", "sawtooth" };
// A lowest value and a span, not two ends: x = 1 gives 0.01 + 49.99 = 50 Hz and x = 0.5 gives
// 25.005 Hz.
constexpr double tremoloLowestHz = 0.01, tremoloSpanHz = 49.99;

const TableFx<Tremolo>::Rows& tremoloRows()
{
    // Built on the first call and kept until the program ends. TableFx stores only a reference to
    // its rows, so a table with a shorter life would leave the effects with a dangling one.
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
    // The dry level has to stay first, because NoiseFx picks its combinator by index 0. Resonance
    // maps to a Q of 0.1 to 15, so x = 0.5 gives 7.55, but its text shows the position as a
    // percentage.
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
    // 16 bits is entry 13 and reads back as 13 / 16 = 0.8125, which the setter turns into entry 13
    // again. A depth missing from the table reads as 0.0, like 1 bit.
    const auto found = std::find (std::begin (bitTable), std::end (bitTable), bits);
    return found == std::end (bitTable) ? 0.0 : (double) (found - std::begin (bitTable)) / (bitEntries - 1);
}

const TableFx<Crusher>::Rows& crusherRows()
{
    // The bit depth's scale is the last index, 16, not the count of 17: x = 0.5 selects entry 8,
    // which is 9 bits. Resonance reaches a Q of 40 here.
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

using AutoFilter = audio::AutoFilterUnit;
using Band = audio::AutoFilterUnit::Band;

const audio::MelRange autoFilterSweep (20.0, 22050.0);
const DecibelRange autoFilterDry (-96.0, 6.0), autoFilterBandGain (-12.0, 12.0);
constexpr double autoFilterLowestHz = 0.01, autoFilterSpanHz = 49.99, autoFilterLowestQ = 0.1, autoFilterSpanQ = 14.9;

/** The low or the high shelf's settings. */
template <typename Unit>
auto& bandOf (Unit& u, bool high)
{
    // A template, so that the setters can pass a mutable unit and the getters a const one.
    // Returning auto& keeps the band a reference, so a store reaches the unit and not a copy.
    return high ? u.getHighBand() : u.getLowBand();
}

/** A row reading and writing one of a band's frequencies, on the sweep's mel range. */
TweakRow<AutoFilter> frequencyRow (const juce::String& name, double defaultHz, bool high, std::atomic<double> Band::*field)
{
    // The lambdas capture high and field by value, because the row lives on in a static table
    // after this call has ended. The brackets around .*field are needed, since the call to store
    // or load binds tighter.
    return { real (name, defaultHz), [=] (AutoFilter& u, double x) { (bandOf (u, high).*field).store (autoFilterSweep.toHz (x)); },
             [=] (const AutoFilter& u) { return autoFilterSweep.toNormalised ((bandOf (u, high).*field).load()); },
             [=] (const AutoFilter& u) { return value_text::hertz ((bandOf (u, high).*field).load()); } };
}

/** A row reading and writing one of a band's gains, on the band's decibel range. */
TweakRow<AutoFilter> gainRow (const juce::String& name, bool high, std::atomic<double> Band::*field)
{
    return { real (name, 1.0), [=] (AutoFilter& u, double x) { (bandOf (u, high).*field).store (autoFilterBandGain.toGain (x)); },
             [=] (const AutoFilter& u) { return autoFilterBandGain.toNormalised ((bandOf (u, high).*field).load()); },
             [=] (const AutoFilter& u) { return value_text::decibels (autoFilterBandGain, (bandOf (u, high).*field).load()); } };
}

/** The six rows of one band: resonance, the sweep's two ends, the gains there and the mix. */
void addBandRows (TableFx<AutoFilter>::Rows& rows, bool high, double defaultMinHz, double defaultMaxHz)
{
    const auto name = [high] (const char* what) { return juce::String (high ? "High " : "Low ") + what; };
    // The order of these calls fixes the tweak numbers. After the four common rows the low band
    // takes 4 to 9 and the high band 10 to 15, the same order as the parameter list in
    // makeAutoFilterFx.
    rows.push_back ({ real (name ("resonance"), 0.5), [=] (AutoFilter& u, double x) { bandOf (u, high).q.store (autoFilterLowestQ + autoFilterSpanQ * x); },
                      [=] (const AutoFilter& u) { return (bandOf (u, high).q.load() - autoFilterLowestQ) / autoFilterSpanQ; },
                      [=] (const AutoFilter& u) { return value_text::wholePercent ((bandOf (u, high).q.load() - autoFilterLowestQ) / autoFilterSpanQ); } });
    rows.push_back (frequencyRow (name ("min freq"), defaultMinHz, high, &Band::minFrequency));
    rows.push_back (frequencyRow (name ("max freq"), defaultMaxHz, high, &Band::maxFrequency));
    rows.push_back (gainRow (name ("min gain"), high, &Band::gainAtZero));
    rows.push_back (gainRow (name ("max gain"), high, &Band::gainAtOne));
    rows.push_back ({ real (name ("mix level"), 1.0), [=] (AutoFilter& u, double x) { bandOf (u, high).mix.store (x); },
                      [=] (const AutoFilter& u) { return bandOf (u, high).mix.load(); },
                      [=] (const AutoFilter& u) { return value_text::percent (bandOf (u, high).mix.load()); } });
}

const TableFx<AutoFilter>::Rows& autoFilterRows()
{
    // A lambda run on the spot, because the band rows are appended by calls while the finished
    // table is const. Later callers share the result.
    static const TableFx<AutoFilter>::Rows rows = [] {
        // Lfo rate spells out its TweakInfo because its auxFlag is 1, where real() gives 0. Lfo
        // kind spreads three shapes over a scale of 2, so x = 0.5 is sine and x = 1 is triangle.
        TableFx<AutoFilter>::Rows r {
            { real ("Depth", 0.0), [] (AutoFilter& u, double x) { u.setDepth (x); }, [] (const AutoFilter& u) { return u.getDepth(); },
              [] (const AutoFilter& u) { return value_text::percent (u.getDepth()); } },
            { real ("Dry level", 1.0), [] (AutoFilter& u, double x) { u.setDryGain (autoFilterDry.toGain (x)); },
              [] (const AutoFilter& u) { return autoFilterDry.toNormalised (u.getDryGain()); },
              [] (const AutoFilter& u) { return value_text::decibels (autoFilterDry, u.getDryGain()); } },
            { real ("Lfo kind", 0.0), [] (AutoFilter& u, double x) { u.setWaveform (tableIndex (x, 2.0, 3)); },
              [] (const AutoFilter& u) { return u.getWaveform() * 0.5; },
              [] (const AutoFilter& u) { return juce::String (shapeNames[juce::jlimit (0, 2, u.getWaveform())]); } },
            { { "Lfo rate", TweakInfo::real, 1, 3, 0.5, 1 }, [] (AutoFilter& u, double x) { u.setLfoRate (autoFilterLowestHz + autoFilterSpanHz * x); },
              [] (const AutoFilter& u) { return (u.getLfoRate() - autoFilterLowestHz) / autoFilterSpanHz; },
              [] (const AutoFilter& u) { return value_text::hertz (u.getLfoRate()); } },
        };
        addBandRows (r, false, 50.0, 500.0);
        addBandRows (r, true, 500.0, 5000.0);
        return r;
    }();
    return rows;
}

/** The noise effect, whose dry level combines as a product. */
class NoiseFx final : public TableFx<Noise>
{
public:
    explicit NoiseFx (int channels) : TableFx<Noise> ("Noise", std::make_unique<Noise> (channels), noiseRows()) {}

    core::Ref<TweakCombinator> createCombinator (int index) override
    {
        // Index 0 is the dry level's row in noiseRows; every other index keeps the base class's
        // choice. The Ref is spelled out to give both branches one type.
        return index == 0 ? core::Ref<TweakCombinator> (new DefaultTweakCombinator()) : TableFx<Noise>::createCombinator (index);
    }
};
} // namespace small_fx

std::unique_ptr<TableFx<audio::TremoloUnit>> makeTremoloFx (int channels)
{
    auto unit = std::make_unique<audio::TremoloUnit> (channels);
    // Taken before the unit is moved on, after which the local pointer is null. The move leaves
    // the unit at its address, so the reference holds as long as the unit lives.
    auto& tremolo = *unit;
    // The entries follow the order of tremoloRows, and only "Rate" has its flag set. The 1 after
    // the list is that entry's position, so moving the row means changing both.
    RateParametersWrapper::Settings settings { { { "Kind", false, 0.5 }, { "Rate", true, 0.5 }, { "Depth", false, 0.5 }, { "Invert", false, 0.0 } },
                                               1, 20.0, 100000.0, small_fx::tremoloLowestHz, small_fx::tremoloSpanHz };
    // The callback takes hertz and goes straight to the unit, past the row's 0..1 mapping. It
    // refers to the unit itself and not to a local, so it outlasts this function.
    auto wrapper = std::make_unique<RateParametersWrapper> (settings, [&tremolo] (double hz) { tremolo.setRate (hz); });
    return std::make_unique<TableFx<audio::TremoloUnit>> ("Tremolo", std::move (unit), small_fx::tremoloRows(), std::move (wrapper));
}

std::unique_ptr<TableFx<audio::AutoFilterUnit>> makeAutoFilterFx (int channels)
{
    auto unit = std::make_unique<audio::AutoFilterUnit> (channels);
    auto& autoFilter = *unit;
    // Sixteen entries in the order of autoFilterRows, though some names differ: "Low filter Q"
    // stands for "Low resonance". The 3 is the position of "LfoRate".
    RateParametersWrapper::Settings settings {
        { { "Depth", false, 0.5 }, { "Dry level", false, 0.5 }, { "LfoKind", false, 0.5 }, { "LfoRate", true, 0.5 },
          { "Low filter Q", false, 0.5 }, { "Low filter min freq", false, 0.1 }, { "Low filter max freq", false, 0.5 },
          { "Low filter min gain", false, 0.5 }, { "Low filter max gain", false, 0.5 }, { "Low mix level", false, 0.5 },
          { "High filter Q", false, 0.5 }, { "High filter min freq", false, 0.1 }, { "High filter max freq", false, 0.5 },
          { "High filter min gain", false, 0.5 }, { "High filter max gain", false, 0.5 }, { "High mix level", false, 0.5 } },
        3, 20.0, 100000.0, small_fx::autoFilterLowestHz, small_fx::autoFilterSpanHz
    };
    auto wrapper = std::make_unique<RateParametersWrapper> (settings, [&autoFilter] (double hz) { autoFilter.setLfoRate (hz); });
    return std::make_unique<TableFx<audio::AutoFilterUnit>> ("AutoFilter", std::move (unit), small_fx::autoFilterRows(), std::move (wrapper));
}

std::unique_ptr<UnitFx> makeNoiseFx (int channels)
{
    // Returned as a UnitFx because the header does not declare NoiseFx, so callers get no typed
    // access to the unit.
    return std::make_unique<small_fx::NoiseFx> (channels);
}

std::unique_ptr<TableFx<audio::BitCrusherUnit>> makeBitCrusherFx (int channels)
{
    return std::make_unique<TableFx<audio::BitCrusherUnit>> ("BitCrusher", std::make_unique<audio::BitCrusherUnit> (channels), small_fx::crusherRows());
}

} // namespace fx
