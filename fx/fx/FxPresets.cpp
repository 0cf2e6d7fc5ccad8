/*
 * Stores presets by effect kind in two multimaps, looks them up by kind and index or by name, and
 * builds the paths of preset files. Main entries point into the callers' arrays, so setting or
 * clearing the available flag changes the owner's own record. Secondary entries are deep copies
 * that the flag methods do not touch. The path functions are static and use neither map.
 */
#include "fx/fx/FxPresets.h"

#include "base/vice/FileUtilities.h"

#include <cstring>

namespace fx
{

namespace fx_presets
{
/** One name for a single folder entry: characters no file system takes are dropped, and what
    would name the folder itself or its parent is refused. */
juce::String legalEntryName (const juce::String& text)
{
    const auto legal = juce::File::createLegalFileName (text).trim();
    return legal == "." || legal == ".." ? juce::String() : legal;
}
} // namespace fx_presets

void FxPresets::addPresets (int kind, FxPreset* array, int count)
{
    // A negative count is stored as 0, so every index into that array answers with the invalid
    // preset. Inserting adds an entry and never replaces one of the same kind.
    presets.insert ({ kind, { array, juce::jmax (0, count) } });
}

void FxPresets::addSecondaryPresets (int kind, const FxPreset* array, int count)
{
    OwnedEntry entry;
    for (int i = 0; i < count; ++i)
    {
        auto copy = array[i];
        if (copy.data != nullptr && copy.size > 0)
        {
            // Each sheet is a heap block of its own, so its address holds while the vector grows
            // and when the entry moves into the map. The data pointers of the copied records rely
            // on that.
            entry.sheets.push_back (std::make_unique<char[]> ((size_t) copy.size));
            std::memcpy (entry.sheets.back().get(), copy.data, (size_t) copy.size);
            copy.data = entry.sheets.back().get();
        }
        entry.presets.push_back (copy);
    }
    secondaryPresets.insert ({ kind, std::move (entry) });
}

int FxPresets::getNumPresets (int kind) const
{
    const auto found = presets.find (kind);
    return found != presets.end() ? found->second.count : 0;
}

int FxPresets::getNumSecondaryPresets (int kind) const
{
    const auto found = secondaryPresets.find (kind);
    return found != secondaryPresets.end() ? (int) found->second.presets.size() : 0;
}

const FxPreset& FxPresets::getPreset (int kind, int index) const
{
    const auto found = presets.find (kind);
    if (found == presets.end() || ! juce::isPositiveAndBelow (index, found->second.count))
        return FxPreset::invalid();
    return found->second.array[index];
}

const FxPreset& FxPresets::getSecondaryPreset (int kind, int index) const
{
    const auto found = secondaryPresets.find (kind);
    if (found == secondaryPresets.end() || ! juce::isPositiveAndBelow (index, (int) found->second.presets.size()))
        return FxPreset::invalid();
    return found->second.presets[(size_t) index];
}

void FxPresets::getKinds (std::vector<int>& kinds) const
{
    // upper_bound skips the remaining entries of the same kind: keys 1, 1, 3 give 1, 3.
    for (auto i = presets.begin(); i != presets.end(); i = presets.upper_bound (i->first))
        kinds.push_back (i->first);
}

int FxPresets::getNumKinds() const
{
    std::vector<int> kinds;
    getKinds (kinds);
    return (int) kinds.size();
}

int FxPresets::getNumSecondaryKinds() const
{
    int count = 0;
    for (auto i = secondaryPresets.begin(); i != secondaryPresets.end(); i = secondaryPresets.upper_bound (i->first))
        ++count;
    return count;
}

FxPreset* FxPresets::findNamed (const juce::String& name, FxPreset** array)
{
    // Covers all arrays, kinds ascending, so a name found under both kind 2 and kind 5 resolves to
    // kind 2.
    for (auto& [kind, entry] : presets)
        for (int i = 0; i < entry.count; ++i)
            if (entry.array[i].getName() == name)
            {
                *array = entry.array;
                return entry.array + i;
            }
    return nullptr;
}

void FxPresets::markAvailable (const juce::String& name)
{
    FxPreset* array = nullptr;
    if (auto* preset = findNamed (name, &array))
        preset->available = 1;
}

const FxPreset* FxPresets::unmarkAvailable (const juce::String& name)
{
    // Stays null unless findNamed() matches, and so serves as the answer for an unknown name.
    FxPreset* array = nullptr;
    if (auto* preset = findNamed (name, &array))
        preset->available = 0;
    return array;
}

bool FxPresets::hasPresetNamed (const juce::String& name) const
{
    for (const auto& [kind, entry] : presets)
        for (int i = 0; i < entry.count; ++i)
            if (entry.array[i].getName() == name)
                return true;
    // The secondary presets count here but not in findNamed(), so a name can exist and still have
    // no flag to mark.
    for (const auto& [kind, entry] : secondaryPresets)
        for (const auto& preset : entry.presets)
            if (preset.getName() == name)
                return true;
    return false;
}

juce::File FxPresets::getPresetsDirectory (const juce::File& applicationDataFolder)
{
    const auto folder = vice::childFileNamed (applicationDataFolder, "FxPresets");
    return folder.isDirectory() || folder.createDirectory().wasOk() ? folder : applicationDataFolder;
}

juce::File FxPresets::getPresetFile (const juce::File& presetsDirectory, const juce::String& name, int number,
                                     const juce::String& category)
{
    const auto folderName = fx_presets::legalEntryName (category);
    // Name "Echo", number 3 and category "Roll" give the file Echo_3.Roll.fts in the folder Roll.
    const auto fileName = fx_presets::legalEntryName (name + "_" + juce::String (number) + "." + folderName + ".fts");
    // The name is tested by itself because the composed file name is not empty even without it:
    // the number and extension remain.
    if (folderName.isEmpty() || fx_presets::legalEntryName (name).isEmpty() || presetsDirectory == juce::File())
        return {};
    return vice::childFileNamed (vice::childFileNamed (presetsDirectory, folderName), fileName);
}

} // namespace fx
