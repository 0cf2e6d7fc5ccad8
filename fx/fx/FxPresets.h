#pragma once

#include "fx/fx/FxPreset.h"

#include <map>
#include <memory>
#include <vector>

namespace fx
{

/** The presets of one preset set of the mini effects, by effect kind. The main map points at
    arrays its owner keeps; the secondary map holds copies it owns. Several arrays may be added
    for one kind: lookups use the first. Message thread. */
class FxPresets
{
public:
    FxPresets() = default;
    FxPresets (const FxPresets&) = delete;
    FxPresets& operator= (const FxPresets&) = delete;

    /** The array stays the caller's and must outlive this object. */
    void addPresets (int kind, FxPreset* array, int count);
    /** Copies the records and the sheets they point at. */
    void addSecondaryPresets (int kind, const FxPreset* array, int count);

    int getNumPresets (int kind) const;
    int getNumSecondaryPresets (int kind) const;
    /** Element i of the kind's first array; the invalid preset for a missing kind or index. */
    const FxPreset& getPreset (int kind, int index) const;
    const FxPreset& getSecondaryPreset (int kind, int index) const;

    /** Appends every kind of the main map, ascending (once each). */
    void getKinds (std::vector<int>& kinds) const;
    int getNumKinds() const;
    int getNumSecondaryKinds() const;

    /** Sets the flag of the first preset of that exact name (kinds ascending, array order) in the
        main map; nothing when none matches. */
    void markAvailable (const juce::String& name);
    /** Clears it and returns the array holding that preset; null when no preset has that name. */
    const FxPreset* unmarkAvailable (const juce::String& name);
    bool hasPresetNamed (const juce::String& name) const;

    /** The child "FxPresets" of the application data folder, created when missing; the data
        folder itself when it cannot be created. */
    static juce::File getPresetsDirectory (const juce::File& applicationDataFolder);
    /** name_number.category.fts in the category's sub-folder of the presets directory. Both name
        and category become one legal file name each, so the file stays inside that folder; an
        empty file object when nothing legal is left of either. */
    static juce::File getPresetFile (const juce::File& presetsDirectory, const juce::String& name, int number,
                                     const juce::String& category);

private:
    struct Entry
    {
        FxPreset* array = nullptr;
        int count = 0;
    };
    struct OwnedEntry
    {
        std::vector<FxPreset> presets;
        std::vector<std::unique_ptr<char[]>> sheets;
    };
    std::multimap<int, Entry> presets;
    std::multimap<int, OwnedEntry> secondaryPresets;

    FxPreset* findNamed (const juce::String& name, FxPreset** array);
};

} // namespace fx
