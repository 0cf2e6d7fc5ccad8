#pragma once

#include "mapping/MappingPreset.h"

#include <functional>
#include <vector>

namespace control
{

/** A preset saying what one computer key does to its target: every keyboard preset serves a button.
    Its options are a fixed list of editors, each storing its values under the graph object it sets
    (an editor without object is shown but keeps nothing). */
class KeyboardMappingPreset : public mapping::MappingPreset
{
public:
    struct Option
    {
        juce::String object;
        std::function<mapping::MappingOptionEditor*()> make;
    };

    /** The template is the built-in graph "keyboard\<name>.xml". */
    KeyboardMappingPreset (const juce::String& presetName, lube::Id presetId, int targetKind, std::vector<Option> presetOptions);

    int getInputKind() const override { return buttonInput; }
    int getTargetKind() const override { return target; }
    int getNumOptions() const override { return (int) options.size(); }
    void storeOptions (mapping::PresetSettings& settings) const override;
    void loadOptions (const mapping::PresetSettings& settings) override;
    mapping::MappingOptionEditor* createOptionEditor (int index) override;

    /** The parameters of a mapping file as this preset's option editors take them: only the objects
        of its options and the keys their editors know, each value within its editor's range (a value
        the editor refuses gives the editor's own). Message thread. */
    mapping::PresetSettings::Parameters limitParameters (const mapping::PresetSettings::Parameters& read) const;

private:
    const int target;
    const std::vector<Option> options;
};

} // namespace control
