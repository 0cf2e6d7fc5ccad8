#pragma once

#include "mapping/MappingPreset.h"

#include <functional>
#include <vector>

namespace control
{

/** A preset saying what one computer key does to its target: every keyboard preset serves a button.
    Its options are a fixed list of editors, each storing its values under the graph object it sets
    (an editor without object is shown but keeps nothing), each made with the template's values. */
class KeyboardMappingPreset : public mapping::MappingPreset
{
public:
    struct Option
    {
        juce::String object;
        std::function<mapping::MappingOptionEditor*()> make;
        /** What a new editor is given: the template's values where they are not the editor's own start. */
        mapping::MappingOptionEditor::Values initial = {};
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

protected:
    /** The templates' AUTO-REPEAT: every repeatMs once the key was held for a second, not accelerated. */
    static mapping::MappingOptionEditor::Values autoRepeatEvery (int repeatMs);

private:
    const int target;
    const std::vector<Option> options;

    static mapping::MappingOptionEditor* makeEditor (const Option& option);
};

} // namespace control
