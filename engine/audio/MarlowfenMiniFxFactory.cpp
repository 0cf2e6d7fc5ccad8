/*
 * Makes mini effects by kind and gives them their sound from embedded preset sheets. The
 * constructor registers one creator per supported kind, turns the static preset tables into
 * records for each set, lets the preset sets point at those records, marks the offered presets and
 * then lists everything in the host's catalogues. A catalogue entry carries a kind and a handle;
 * the kind leads createEffect to a creator, and the handle leads configureEffect back to the
 * record whose sheet is loaded into the effect.
 */
#include "engine/audio/MarlowfenMiniFxFactory.h"

#include "engine/audio/MiniFxPresetSheets.h"
#include "fx/fx/DspFx.h"
#include "fx/fx/PhaserFx.h"
#include "fx/fx/ReverbFx.h"
#include "fx/fx/SmallFxFactory.h"
#include "fx/fx/TweakSheetFiles.h"
#include "fx/xfx/DelayDsp.h"
#include "fx/xfx/FlangerDsp.h"
#include "fx/xfx/HiPassDsp.h"
#include "fx/xfx/LowPassDsp.h"

#include <cstring>

namespace marlowfen_engine
{

namespace mini_fx_factory
{
/** A built-in preset: its name, its sheet's resource path per set and the host options per set
    (option 2 is 0 everywhere). */
struct BuiltInPreset
{
    // Key of the creators and records maps. The -1 of the unlisted presets is never used as a key,
    // since their records go into a separate vector.
    int kind;
    const char* name;
    const char* sheets[MarlowfenMiniFxFactory::numSets];
    std::uint8_t option1[MarlowfenMiniFxFactory::numSets];
    std::int32_t option3[MarlowfenMiniFxFactory::numSets];
};

// Kinds ascending, each kind's presets in their list order.
const BuiltInPreset builtInPresets[] = {
    { 0, "Low-Pass", { "set0\\low-pass.fts", "set1\\low-pass.fts" }, { 1, 1 }, { 1, 2 } },
    { 1, "Hi-Pass", { "set0\\hi-pass.fts", "set1\\hi-pass.fts" }, { 1, 1 }, { 1, 2 } },
    { 2, "Delay", { "set0\\delay.fts", "set1\\delay.fts" }, { 0, 0 }, { 1, 1 } },
    { 2, "Infinite Delay", { "set0\\infinite-delay.fts", "set1\\infinite-delay.fts" }, { 0, 0 }, { 1, 2 } },
    { 3, "Low Phaser", { "set0\\low-phaser.fts", "set1\\low-phaser.fts" }, { 1, 1 }, { 1, 2 } },
    { 4, "Flangus", { "set0\\flangus.fts", "set1\\flangus.fts" }, { 1, 1 }, { 1, 2 } },
    { 4, "Jet-Up", { "set0\\jet-up.fts", "set1\\jet-up.fts" }, { 1, 1 }, { 1, 2 } },
    { 4, "Metalizer", { "set0\\metalizer.fts", "set1\\metalizer.fts" }, { 1, 1 }, { 1, 2 } },
    { 5, "Basic Slicer", { "set0\\basic-slicer.fts", "set1\\basic-slicer.fts" }, { 1, 1 }, { 1, 2 } },
    { 5, "Fast Gate", { "set0\\fast-gate.fts", "set1\\fast-gate.fts" }, { 1, 1 }, { 1, 1 } },
    { 7, "Crush", { "set0\\crush.fts", "set1\\crush.fts" }, { 1, 1 }, { 1, 2 } },
    { 8, "Bliss", { "set0\\bliss.fts", "set1\\bliss.fts" }, { 1, 1 }, { 1, 1 } },
    { 13, "Big Bright Hall", { "set0\\big-bright-hall.fts", "set1\\big-bright-hall.fts" }, { 0, 0 }, { 1, 2 } },
    { 13, "Freezer", { "set0\\freezer.fts", "set1\\freezer.fts" }, { 0, 0 }, { 1, 1 } },
    { 13, "Reactor", { "set0\\reactor.fts", "set1\\reactor.fts" }, { 0, 0 }, { 1, 2 } },
};

// Built in and filled like the others, but listed in no preset set: no kind makes their effects
// (the tremolo's chopper, the brakes and the rolls).
const BuiltInPreset unlistedPresets[] = {
    { -1, "Chopper", { "set0\\chopper.fts", "set1\\chopper.fts" }, { 1, 1 }, { 1, 2 } },
    { -1, "Brake", { "set0\\brake.fts", "set1\\brake.fts" }, { 1, 1 }, { 1, 2 } },
    { -1, "Roll", { "set0\\roll.fts", "set1\\roll.fts" }, { 1, 1 }, { 1, 2 } },
    { -1, "SlipRoll", { "set0\\slip-roll.fts", "set1\\slip-roll.fts" }, { 1, 1 }, { 1, 2 } },
    { -1, "Backspin", { "set0\\backspin.fts", "set1\\backspin.fts" }, { 1, 1 }, { 1, 2 } },
};

// The presets offered to the user, in the order they are marked.
const char* const offeredPresets[] = { "Delay", "Infinite Delay", "Basic Slicer", "Fast Gate", "Flangus", "Jet-Up", "Metalizer",
                                       "Low Phaser", "Crush", "Bliss", "Low-Pass", "Hi-Pass", "Big Bright Hall", "Freezer", "Reactor" };

/** A plug-in effect wants 50 ms of past input when it starts. */
std::unique_ptr<fx::Fx> plugInEffect (std::unique_ptr<xfx::Dsp> dsp)
{
    auto effect = std::make_unique<fx::DspFx> (std::move (dsp));
    effect->setHistoryLength (50);
    return effect;
}

// Compares whole paths, case and backslashes included, so a table entry must spell its path
// exactly as the embedded file does. Returns null when none matches.
const mini_fx_sheets::EmbeddedFile* findSheet (const char* path)
{
    for (int i = 0; i < mini_fx_sheets::presetSheetsCount; ++i)
        if (std::strcmp (mini_fx_sheets::presetSheets[i].path, path) == 0)
            return mini_fx_sheets::presetSheets + i;
    return nullptr;
}

/** The preset's record of one set, pointing at its embedded sheet; not yet available. */
fx::FxPreset makeRecord (const BuiltInPreset& preset, int set)
{
    const auto* sheet = findSheet (preset.sheets[set]);
    jassert (sheet != nullptr);
    fx::FxPreset record;
    // Without a sheet the record still gets its name and options, but null data and size 0, which
    // loadPreset later refuses. That keeps the positions of the other presets unchanged in builds
    // where jassert does nothing.
    record.set (sheet != nullptr ? reinterpret_cast<const char*> (sheet->bytes) : nullptr, sheet != nullptr ? sheet->size : 0,
                preset.name, preset.option1[set], 0, false, preset.option3[set]);
    return record;
}
} // namespace mini_fx_factory

MarlowfenMiniFxFactory::MarlowfenMiniFxFactory (ombra::MiniFxCatalogue& firstSet, ombra::MiniFxCatalogue& secondSet)
    : catalogues { &firstSet, &secondSet }
{
    // The keys are the kinds used in builtInPresets, and they have gaps: 6 and 9 to 12 have no
    // creator, so createEffect returns null for them. A new kind needs a creator here as well as
    // its presets in the table.
    creators[0] = [] { return mini_fx_factory::plugInEffect (std::make_unique<xfx::LowPassDsp>()); };
    creators[1] = [] { return mini_fx_factory::plugInEffect (std::make_unique<xfx::HiPassDsp>()); };
    creators[2] = [] { return mini_fx_factory::plugInEffect (std::make_unique<xfx::DelayDsp>()); };
    creators[3] = [] { return std::unique_ptr<fx::Fx> (std::make_unique<fx::PhaserFx> (2)); };
    creators[4] = [] { return mini_fx_factory::plugInEffect (std::make_unique<xfx::FlangerDsp>()); };
    creators[5] = [] { return std::unique_ptr<fx::Fx> (fx::makeTremoloFx (2)); };
    creators[7] = [] { return std::unique_ptr<fx::Fx> (fx::makeBitCrusherFx (2)); };
    creators[8] = [] { return std::unique_ptr<fx::Fx> (fx::makeNoiseFx (2)); };
    creators[13] = [] { return std::unique_ptr<fx::Fx> (std::make_unique<fx::ReverbFx>()); };

    for (int set = 0; set < numSets; ++set)
    {
        // The push order within a kind fixes the preset's position, and so its handle: "Infinite
        // Delay" is the second preset of kind 2, position 1, which gives handle 1 in set 0 and
        // 65537 in set 1.
        for (const auto& preset : mini_fx_factory::builtInPresets)
            records[(size_t) set][preset.kind].push_back (mini_fx_factory::makeRecord (preset, set));
        for (const auto& preset : mini_fx_factory::unlistedPresets)
            unlistedRecords[(size_t) set].push_back (mini_fx_factory::makeRecord (preset, set));
    }

    // The vectors are complete: the sets may point into them now.
    for (int set = 0; set < numSets; ++set)
    {
        // The set receives a bare pointer into the vector, so a later push_back to this list could
        // move the records and leave the set pointing at freed memory.
        for (auto& [kind, list] : records[(size_t) set])
            presetSets[(size_t) set].addPresets (kind, list.data(), (int) list.size());
        // Must come before fillCatalogue, which passes each preset's available flag on to its
        // entry as it stands at that moment.
        for (const auto* name : mini_fx_factory::offeredPresets)
            presetSets[(size_t) set].markAvailable (name);
        fillCatalogue (set);
    }
}

MarlowfenMiniFxFactory::~MarlowfenMiniFxFactory()
{
    creators.clear();
}

void MarlowfenMiniFxFactory::fillCatalogue (int set)
{
    auto& catalogue = *catalogues[(size_t) set];
    auto& presets = presetSets[(size_t) set];
    // Emptying the catalogue first keeps a second factory built over the same catalogues from
    // listing every preset twice.
    catalogue.clear();
    std::vector<int> kinds;
    presets.getKinds (kinds);
    for (auto kind : kinds)
        for (int i = 0; i < presets.getNumPresets (kind); ++i)
        {
            const auto& preset = presets.getPreset (kind, i);
            // The position i goes into the handle and must be the one getPreset understands, since
            // configureEffect passes it back there.
            catalogue.addEntry (kind, 0, { kind, makePresetHandle (set, i), preset.getName(), preset.hostOption1 != 0,
                                           preset.hostOption2 != 0, preset.available != 0, preset.hostOption3 });
        }
}

std::unique_ptr<fx::MacroFx> MarlowfenMiniFxFactory::createEffect (int kind)
{
    // Looked up with find, because operator[] would insert an empty function for an unknown kind
    // and calling that would throw.
    const auto found = creators.find (kind);
    if (found == creators.end())
        return nullptr;
    return std::make_unique<fx::MacroFx> (found->second());
}

void MarlowfenMiniFxFactory::configureEffect (fx::MacroFx& effect, int kind, int presetHandle)
{
    // Undoes makePresetHandle: 65537 gives set 1 and position 1. The position has only the low 16
    // bits, so a kind can hold at most 65536 presets per set.
    const auto& preset = getPresets (presetHandle >> 16).getPreset (kind, presetHandle & 0xffff);
    loadPreset (effect, preset.data, preset.size);
}

bool MarlowfenMiniFxFactory::loadPreset (fx::Fx& effect, const char* data, int size)
{
    // The checks run left to right, so the loader is never reached with null data, and a negative
    // size is never cast to a huge unsigned one.
    return data != nullptr && size > 0 && fx::loadTweakSheetFromString (data, (std::size_t) size, effect);
}

ombra::MiniFxFactory* MarlowfenMiniFxFactoryCreator::createFactory (ombra::MiniFxCatalogue& firstSet, ombra::MiniFxCatalogue& secondSet)
{
    // The old factory goes before the new one is built, so two never exist over the catalogues at
    // once. The creator keeps ownership, and a pointer returned by an earlier call is invalid from
    // here on.
    factory.reset();
    factory = std::make_unique<MarlowfenMiniFxFactory> (firstSet, secondSet);
    return factory.get();
}

} // namespace marlowfen_engine
