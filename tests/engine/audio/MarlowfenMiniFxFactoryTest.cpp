/*
 * Checks the built-in mini FX presets from three sides: the sheets the factory holds, the
 * catalogues it fills and the effects as a host plays them. The two sheet tests walk rows of
 * expected values, find the preset by name, make an effect for it and hand both to
 * expectSheetMakes, which loads the sheet and compares power, amounts and channel flags.
 * FactoryFixture gives a test its own factory and catalogues, so nothing carries over between
 * tests. The last test goes through ombra::MiniFx instead and renders sound under the allocation
 * guard. A changed sheet needs its row changed here too.
 */
#include "engine/audio/MarlowfenMiniFxFactory.h"
#include "fx/fx/BrakeFx.h"
#include "fx/fx/LoopRollFx.h"
#include "fx/fx/ReverseBrakeFx.h"
#include "fx/fx/SmallFxFactory.h"
#include "fx/fx/TweakSheetModel.h"
#include "ombra/fx/MiniFx.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace
{

using marlowfen_engine::MarlowfenMiniFxFactory;

struct FactoryFixture : testing::Test
{
    // Declared before the factory because its constructor takes them: members are built in this
    // order and destroyed in reverse, so the catalogues outlive the factory.
    ombra::MiniFxCatalogue catalogues[2];
    MarlowfenMiniFxFactory factory { catalogues[0], catalogues[1] };
};

/** What a built-in sheet must make of its macro FX: power, the two amounts, and the tweaks each
    channel drives (by the name of the tweak its modulator stands for). */
struct SheetCase
{
    // The set is 0 or 1 and picks the factory's list. A kind of -1 marks a preset that is filled
    // but not offered in the lists.
    int set, kind;
    const char* name;
    // Compared with hostOption1 and hostOption3. There is no column for hostOption2, which has to
    // be 0 in all the rows.
    int option1, option3;
    double power, amount0, amount1;
    std::set<juce::String> first, second;
};

// Fifteen rows a set. Read the set 1 "Low-Pass" row as: kind 0, options 1 and 2, power off, both
// amounts 0, channel 0 drives mix, frequency and output gain, channel 1 drives "Rez". The third
// option does not follow from the last list: "Low Phaser" of set 1 has 2 with an empty list, while
// "Bliss" of set 1 has 1 with a filled one.
const SheetCase sheetCases[] = {
    { 0, 0, "Low-Pass", 1, 1, 1, 0, 0, { "Wet/Dry mix", "Freq", "Rez", "Output gain" }, {} },
    { 0, 1, "Hi-Pass", 1, 1, 1, 0, 0, { "WetDry", "Frequency", "Resonance", "Spread" }, {} },
    { 0, 2, "Delay", 0, 1, 0, 0, 0.5, { "WetDry", "Feedback", "LowPassFrequency", "Q", "TimeSyncOnBeat", "TimeBeatDivisions", "Output gain" }, {} },
    { 0, 2, "Infinite Delay", 0, 1, 1, 0, 0, { "WetDry", "BandPassFrequency", "TimeSyncOnBeat", "TimeBeatDivisions" }, {} },
    { 0, 3, "Low Phaser", 1, 1, 0, 0.992126, 0, { "Feedback", "Depth", "Output gain" }, {} },
    { 0, 4, "Flangus", 1, 1, 1, 0.023622, 0, { "Level", "Feedback", "Speed", "Output gain" }, {} },
    { 0, 4, "Jet-Up", 1, 1, 1, 0, 0, { "Level", "Time", "Feedback", "Output gain" }, {} },
    { 0, 4, "Metalizer", 1, 1, 1, 0, 0, { "Level", "Time", "Feedback", "Output gain" }, {} },
    { 1, 0, "Low-Pass", 1, 2, 0, 0, 0, { "Wet/Dry mix", "Freq", "Output gain" }, { "Rez" } },
    { 1, 1, "Hi-Pass", 1, 2, 1, 0, 0, { "WetDry", "Frequency", "Spread" }, { "Resonance" } },
    { 1, 2, "Delay", 0, 1, 1, 0, 0, { "WetDry", "Feedback", "Q", "TimeSyncOnBeat", "TimeBeatDivisions", "Output gain" }, { "LowPassFrequency" } },
    { 1, 2, "Infinite Delay", 0, 2, 1, 0, 0, { "WetDry", "TimeSyncOnBeat", "TimeBeatDivisions" }, { "BandPassFrequency" } },
    { 1, 3, "Low Phaser", 1, 2, 0, 0.992126, 0, { "Feedback", "Depth", "Output gain" }, {} },
    { 1, 4, "Flangus", 1, 2, 1, 0, 0, { "Level", "Feedback", "Output gain" }, { "Speed" } },
    { 1, 4, "Jet-Up", 1, 2, 0, 0, 0, { "Level", "Feedback", "Output gain" }, { "Time" } },
    { 1, 4, "Metalizer", 1, 2, 1, 0, 0, { "Level", "Time" }, { "Feedback", "Output gain" } },
    { 0, 5, "Basic Slicer", 1, 1, 1, 0, 0.5, { "Depth", "RateBeatDivisions" }, {} },
    { 0, 5, "Fast Gate", 1, 1, 1, 0, 0, { "Depth", "RateBeatDivisions" }, {} },
    { 0, 7, "Crush", 1, 1, 0, 0, 0.5, { "Filter resonance", "Filter gain", "Down-sampling freq", "Bit resolution" }, {} },
    { 0, 8, "Bliss", 1, 1, 0, 0, 0.5, { "Dry level", "Filter frequency", "Filter resonance", "Filter gain", "Mix level" }, {} },
    { 0, 13, "Big Bright Hall", 0, 1, 1, 0, 0, { "Dry level", "Wet level", "Duration", "Damping", "Stereo Spread", "LP Cutoff", "HP Cutoff" }, {} },
    { 0, 13, "Freezer", 0, 1, 1, 0.00787402, 0, { "Dry level", "Wet level", "Stereo Spread", "Freeze" }, {} },
    { 0, 13, "Reactor", 0, 1, 1, 0, 0, { "Dry level", "Wet level", "Duration", "Stereo Spread", "Freeze", "Room Size", "LP Cutoff", "HP Cutoff" }, {} },
    { 1, 5, "Basic Slicer", 1, 2, 1, 0.2, 0.065, { "Depth" }, { "RateBeatDivisions" } },
    { 1, 5, "Fast Gate", 1, 1, 1, 0, 0, { "Depth", "RateBeatDivisions" }, {} },
    { 1, 7, "Crush", 1, 2, 1, 0, 0, { "Wet/Dry", "Filter resonance", "Filter gain", "Bit resolution" }, { "Down-sampling freq" } },
    { 1, 8, "Bliss", 1, 1, 1, 0, 0, { "Dry level", "Filter frequency", "Filter resonance", "Filter gain", "Mix level" }, { "Mix level" } },
    { 1, 13, "Big Bright Hall", 0, 2, 0, 0, 0, { "Dry level", "Wet level", "Damping", "Stereo Spread", "LP Cutoff", "HP Cutoff" }, { "Duration" } },
    { 1, 13, "Freezer", 0, 1, 1, 0.00787402, 0, { "Dry level", "Wet level", "Stereo Spread", "Freeze" }, {} },
    { 1, 13, "Reactor", 0, 2, 1, 0, 0, { "Dry level", "Wet level", "Duration", "Stereo Spread", "Freeze", "LP Cutoff", "HP Cutoff" }, { "Room Size" } },
};

// Returns the first preset of that kind with exactly this name, or null when there is none. The
// pointer leads into the presets passed in, so it must not be used after them.
const fx::FxPreset* findPreset (fx::FxPresets& presets, int kind, const juce::String& name)
{
    for (int i = 0; i < presets.getNumPresets (kind); ++i)
        if (presets.getPreset (kind, i).getName() == name)
            return &presets.getPreset (kind, i);
    return nullptr;
}

TEST_F (FactoryFixture, ListsEachKindsPresetsInBothSets)
{
    for (int set = 0; set < 2; ++set)
    {
        auto& presets = factory.getPresets (set);
        std::vector<int> kinds;
        presets.getKinds (kinds);
        // The vectors are compared element by element, so the order counts as well as the content.
        // Kinds 6 and 9 to 12 are gaps.
        EXPECT_EQ (kinds, (std::vector<int> { 0, 1, 2, 3, 4, 5, 7, 8, 13 }));
        EXPECT_EQ (presets.getNumPresets (4), 3);
        EXPECT_EQ (presets.getNumPresets (13), 3);
        EXPECT_EQ (presets.getNumPresets (6), 0);
        EXPECT_EQ (presets.getPreset (6, 0).getName(), "invalid");
        // Asking for a preset of an empty kind yields a placeholder named "invalid", whose data
        // must be refused. The effect is of kind 5 because kind 6 makes a null one, which could
        // not be dereferenced.
        EXPECT_FALSE (MarlowfenMiniFxFactory::loadPreset (*factory.createEffect (5), presets.getPreset (6, 0).data, presets.getPreset (6, 0).size));
        EXPECT_TRUE (presets.hasPresetNamed ("Reactor"));
        EXPECT_EQ (presets.getNumSecondaryKinds(), 0);
        // The test puts nothing into the catalogues itself, so equal categories show that the
        // factory registered its kinds with the catalogue of the same set.
        EXPECT_EQ (catalogues[set].getCategories(), kinds);
        EXPECT_EQ (catalogues[set].getNumEntries (5, 1), 0) << "nothing provides secondary presets";
    }
    EXPECT_EQ (factory.createEffect (6), nullptr);
    EXPECT_EQ (factory.createEffect (-1), nullptr);
}

/** The preset's sheet is a valid sheet of tag 2 made for the effect, and loading it sets what the
    case says. */
void expectSheetMakes (const fx::FxPreset& preset, fx::MacroFx& effect, const SheetCase& c)
{
    // Rows with kind -1, such as "Brake", expect 0 here; the listed ones expect 1.
    EXPECT_EQ (preset.available, c.kind >= 0 ? 1 : 0);
    EXPECT_EQ (preset.hostOption1, c.option1);
    EXPECT_EQ (preset.hostOption2, 0);
    EXPECT_EQ (preset.hostOption3, c.option3);

    fx::TweakSheetModel model;
    // A failed ASSERT leaves only this helper, so the calling loop still goes on to its next row.
    ASSERT_TRUE (model.read (preset.data, (std::size_t) preset.size));
    EXPECT_EQ (model.getUserTag(), 2u);

    ASSERT_TRUE (MarlowfenMiniFxFactory::loadPreset (effect, preset.data, preset.size));
    EXPECT_EQ (effect.getTweak (fx::MacroFx::powerTweak).getFirstValue(), c.power);
    // The tolerance is a billionth, so the table needs the amount in full: 0.9921 in place of
    // 0.992126 would fail.
    EXPECT_NEAR (effect.getAmount (0), c.amount0, 1e-9);
    EXPECT_NEAR (effect.getAmount (1), c.amount1, 1e-9);
    for (int i = 0; i < effect.getNumTweaks(); ++i)
    {
        const auto name = juce::String (effect.getTweakInfo (i).name);
        // Only the flags that switch a modulator on are checked. A tweak called just "Active" is
        // passed over, as cutting its suffix would leave an empty name.
        if (! name.endsWith ("Active") || name == "Active")
            continue;
        // "Active" has six letters, so "WetDryActive" becomes "WetDry", the form used in the
        // table.
        const auto target = name.dropLastCharacters (6);
        // Both channels are checked for both outcomes, so a flag that is on without being in the
        // table fails too. A tweak may be in both lists: "Mix level" in "Bliss" of set 1 must read
        // 1 on channel 0 and on channel 1.
        EXPECT_EQ (effect.getTweak (i).getValue (0), c.first.count (target) ? 1.0 : 0.0) << name;
        EXPECT_EQ (effect.getTweak (i).getValue (1), c.second.count (target) ? 1.0 : 0.0) << name;
    }
    // Every record of the sheet names a tweak of the effect: the sheet was made for it.
    for (const auto& record : model.getRecords())
        EXPECT_GE (effect.findTweakIndex (juce::String::fromUTF8 (record.name.data())), 0) << record.name.data();
}

TEST_F (FactoryFixture, EveryBuiltInSheetLoadsAndSetsWhatItsPresetDrives)
{
    for (const auto& c : sheetCases)
    {
        SCOPED_TRACE (juce::String (c.name) + " of set " + juce::String (c.set));
        const auto* preset = findPreset (factory.getPresets (c.set), c.kind, c.name);
        ASSERT_NE (preset, nullptr);
        auto effect = factory.createEffect (c.kind);
        ASSERT_NE (effect, nullptr);
        expectSheetMakes (*preset, *effect, c);
    }
}

/** The presets built in beside the lists: filled in both sets, offered in neither, each made for
    the effect it names. */
TEST_F (FactoryFixture, TheUnlistedPresetsAreFilledAndLoadOntoTheirOwnEffects)
{
    // Holds functions rather than finished effects because a name is used once per set and needs a
    // fresh effect each time. "Roll" and "SlipRoll" share their classes and differ only in the
    // unit's second argument.
    const std::map<juce::String, std::function<std::unique_ptr<fx::Fx>()>> makers {
        { "Chopper", [] { return std::unique_ptr<fx::Fx> (fx::makeTremoloFx (2)); } },
        { "Brake", [] { return std::make_unique<fx::BrakeFx> (std::make_unique<audio::BrakeUnit> (2)); } },
        { "Roll", [] { return std::make_unique<fx::LoopRollFx> (std::make_unique<audio::LoopRollUnit> (2)); } },
        { "SlipRoll", [] { return std::make_unique<fx::LoopRollFx> (std::make_unique<audio::LoopRollUnit> (2, true)); } },
        { "Backspin", [] { return std::make_unique<fx::ReverseBrakeFx> (std::make_unique<audio::ReverseBrakeUnit> (2)); } },
    };
    const SheetCase cases[] = {
        { 0, -1, "Chopper", 1, 1, 0, 0, 0.5, { "Depth", "RateBeatDivisions" }, {} },
        { 1, -1, "Chopper", 1, 2, 1, 0, 0, { "Depth" }, { "RateBeatDivisions" } },
        { 0, -1, "Brake", 1, 1, 0, 0, 0, { "Length" }, {} },
        { 1, -1, "Brake", 1, 2, 0, 0, 0, {}, { "Length" } },
        { 0, -1, "Roll", 1, 1, 0, 0, 0, { "LengthBeatDivisions" }, {} },
        { 1, -1, "Roll", 1, 2, 0, 0, 0, {}, { "LengthBeatDivisions" } },
        { 0, -1, "SlipRoll", 1, 1, 0, 0, 0, { "LengthBeatDivisions" }, {} },
        { 1, -1, "SlipRoll", 1, 2, 0, 0, 0, {}, { "LengthBeatDivisions" } },
        { 0, -1, "Backspin", 1, 1, 0, 0, 0, { "Length" }, {} },
        { 1, -1, "Backspin", 1, 2, 0, 0, 0, {}, { "Length" } },
    };
    for (int set = 0; set < 2; ++set)
    {
        // Five presets a set, as many as there are makers. Since the rows below look up the five
        // names in both sets, an extra or missing preset shows up here or there.
        ASSERT_EQ (factory.getUnlistedPresets (set).size(), makers.size());
        for (const auto& preset : factory.getUnlistedPresets (set))
            EXPECT_FALSE (factory.getPresets (set).hasPresetNamed (preset.getName())) << preset.getName();
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " of set " + juce::String (c.set));
        const auto& list = factory.getUnlistedPresets (c.set);
        const auto found = std::find_if (list.begin(), list.end(), [&] (const fx::FxPreset& p) { return p.getName() == c.name; });
        ASSERT_NE (found, list.end());
        // Wrapped by hand, because the factory makes effects by kind and returns null for -1.
        fx::MacroFx effect (makers.at (c.name)());
        expectSheetMakes (*found, effect, c);
    }
}

TEST_F (FactoryFixture, EffectsAreMacroFxWithTenCurveTweaksPerInnerTweakAndTheLevellers)
{
    for (int kind : { 0, 1, 2, 3, 4, 5, 7, 8, 13 })
    {
        auto effect = factory.createEffect (kind);
        ASSERT_NE (effect, nullptr);
        const auto inner = effect->getInnerFx().getNumTweaks();
        const auto levellerTrims = effect->getLeveller().getNumTweaks();
        // With 5 inner tweaks and 2 leveller trims, for example, this is 2 + 50 + 5 + 20 = 77.
        EXPECT_EQ (effect->getNumTweaks(), 2 + 10 * inner + inner + 10 * levellerTrims) << kind;
        EXPECT_EQ (effect->getName(), "Macro" + effect->getInnerFx().getName());
    }
    EXPECT_EQ (factory.createEffect (2)->getName(), "MacroDelay");
    audio::PinLayout pins;
    factory.createEffect (4)->getInnerFx().declarePins (pins);
    EXPECT_EQ (pins.historyMs, 50) << "plug-in effects start with 50 ms of past input";
}

TEST_F (FactoryFixture, TheCatalogueCarriesHandlesThatConfigureTheSetsOwnPreset)
{
    // Big Bright Hall is on in set 0 and off in set 1: the handle must name the right set.
    for (int set = 0; set < 2; ++set)
    {
        const auto& entry = catalogues[set].getEntry (13, 0, 0);
        EXPECT_EQ (entry.name, "Big Bright Hall");
        EXPECT_FALSE (entry.valueGatesPower);
        // The same 1 and 2 that the table expects as the third option of this preset.
        EXPECT_EQ (entry.valueCount, set == 0 ? 1 : 2);
        auto effect = factory.createEffect (entry.fxKind);
        factory.configureEffect (*effect, entry.fxKind, entry.presetNumber);
        // The two sets expect opposite power, so a handle that led to the same set both times
        // would fail in one of the two rounds.
        EXPECT_EQ (effect->getTweak (fx::MacroFx::powerTweak).getFirstValue(), set == 0 ? 1.0 : 0.0);
    }
    // An unknown handle leaves the effect as it was made.
    auto effect = factory.createEffect (13);
    fx::TweakSheetModel before, after;
    ASSERT_TRUE (before.capture (*effect));
    // Kind 13 has three presets, so a handle made with 7 matches none of them. The sheets captured
    // before and after are compared in written form, which shows a change in whatever a sheet
    // records.
    factory.configureEffect (*effect, 13, MarlowfenMiniFxFactory::makePresetHandle (1, 7));
    factory.configureEffect (*effect, 13, -1);
    ASSERT_TRUE (after.capture (*effect));
    EXPECT_EQ (before.write(), after.write());
}

TEST (MarlowfenMiniFxFactoryCreator, EachFactoryReplacesTheOneBefore)
{
    // Declared before the creator so that they are still alive when it is destroyed with its
    // factory.
    ombra::MiniFxCatalogue first[2], second[2];
    marlowfen_engine::MarlowfenMiniFxFactoryCreator creator;
    auto* one = creator.createFactory (first[0], first[1]);
    auto* two = creator.createFactory (second[0], second[1]);
    ASSERT_NE (two, nullptr);
    EXPECT_EQ (&two->getCatalogue (true), &second[1]);
    // The nine kinds again, now in the second pair: the later factory fills the catalogues it was
    // given. The first pointer is not followed after the second call.
    EXPECT_EQ (second[1].getCategories().size(), 9u);
    (void) one;
}

/** Every offered effect of the product's set, played by a mini FX host as the engine plays it:
    switched on, its values moved, blocks rendered in real time. */
TEST_F (FactoryFixture, EveryOfferedEffectPlaysInAHostWithoutTouchingTheHeap)
{
    constexpr int block = 128;
    constexpr double rate = 48000.0;
    ombra::MiniFx probe (&factory, true);
    std::vector<ombra::MiniFx::EffectName> names;
    probe.getEffectList (names);
    // Matches the fifteen rows a set has in sheetCases; listing another preset changes both.
    ASSERT_EQ (names.size(), 15u);
    EXPECT_EQ (names.front().name, "Low-Pass");
    EXPECT_EQ (names.back().name, "Reactor");

    juce::AudioBuffer<float> buffer (2, block);
    audio::ProcessBuffer<float> view;
    for (int index = 0; index < (int) names.size(); ++index)
    {
        SCOPED_TRACE (names[(size_t) index].name);
        // A new host for each effect, so no tail or setting of the one before reaches it.
        ombra::MiniFx host (&factory, true);
        host.setQuantize (ombra::QuantizedAction::none);
        ASSERT_NE (host.selectEffect (index), nullptr);
        host.prepare ({ rate, block });
        host.setPower (true, true);
        host.setPrimaryValue (0.7);
        host.setSecondaryValue (0.3);
        // Starts the count afresh after the setup, so that a violation is reported under the
        // effect that caused it.
        test_support::AllocationGuard::resetViolations();
        // 40 blocks of 128 samples are 5120 samples, about 107 ms at 48 kHz.
        for (int b = 0; b < 40; ++b)
        {
            for (int i = 0; i < block; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (b * block + i)));
            {
                test_support::AllocationGuard::ScopedRealTimeSection section;
                view.view (buffer);
                host.process (view);
                host.updateTempo();
            }
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        }
        EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();
        host.release();
    }
}

} // namespace
