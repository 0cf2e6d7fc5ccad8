#pragma once

#include "fx/fx/FxPresets.h"
#include "ombra/fx/MiniFxFactory.h"

#include <array>
#include <functional>
#include <map>

namespace marlowfen_engine
{

/** The engine's mini effects: each kind is a macro FX around one effect class, brought to its
    sound by a built-in tweak sheet. Presets come in two sets; the factory lists both sets' presets
    by kind in its own FxPresets and fills the host's two catalogues from them (list 0 of each
    category; the secondary presets, which nothing provides, would go to list 1). A catalogue
    entry's creation data are the kind and a preset handle: the set times 65536 plus the preset's
    position among the kind's presets of that set. Message thread. */
class MarlowfenMiniFxFactory final : public ombra::MiniFxFactory
{
public:
    static constexpr int numSets = 2;

    /** Fills the catalogues (cleared first); they stay the caller's and must outlive the factory. */
    MarlowfenMiniFxFactory (ombra::MiniFxCatalogue& firstSet, ombra::MiniFxCatalogue& secondSet);
    ~MarlowfenMiniFxFactory() override;

    /** A new macro FX for the kind; null for a kind without an effect. */
    std::unique_ptr<fx::MacroFx> createEffect (int kind) override;
    /** Applies the preset the handle names; an unknown preset leaves the effect as it is. */
    void configureEffect (fx::MacroFx& effect, int kind, int presetHandle) override;
    const ombra::MiniFxCatalogue& getCatalogue (bool set) const override { return *catalogues[set ? 1 : 0]; }

    /** Applies a preset sheet to an effect this factory made; false for anything that is not a
        whole valid sheet. */
    static bool loadPreset (fx::Fx& effect, const char* data, int size);
    /** The preset set 0 or 1 (anything else is taken as 1). */
    fx::FxPresets& getPresets (int set) noexcept { return presetSets[set == 0 ? 0 : 1]; }

    /** The built-in presets no set lists ("Chopper", "Brake", "Roll", "SlipRoll", "Backspin"):
        filled, but no kind of this factory makes their effects. */
    const std::vector<fx::FxPreset>& getUnlistedPresets (int set) const noexcept { return unlistedRecords[set == 0 ? 0 : 1]; }

    static int makePresetHandle (int set, int index) noexcept { return (set << 16) | index; }

private:
    using Creator = std::function<std::unique_ptr<fx::Fx>()>;
    std::map<int, Creator> creators;
    std::array<fx::FxPresets, numSets> presetSets;
    // The records the preset sets point at, per set and kind.
    std::array<std::map<int, std::vector<fx::FxPreset>>, numSets> records;
    std::array<std::vector<fx::FxPreset>, numSets> unlistedRecords;
    std::array<ombra::MiniFxCatalogue*, numSets> catalogues;

    void fillCatalogue (int set);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarlowfenMiniFxFactory)
};

/** Builds the mini-FX factory over the catalogues a processor owns, one at a time. Message thread. */
class MarlowfenMiniFxFactoryCreator final : public ombra::MiniFxFactoryCreator
{
public:
    ombra::MiniFxFactory* createFactory (ombra::MiniFxCatalogue& firstSet, ombra::MiniFxCatalogue& secondSet) override;

private:
    std::unique_ptr<MarlowfenMiniFxFactory> factory;
};

} // namespace marlowfen_engine
