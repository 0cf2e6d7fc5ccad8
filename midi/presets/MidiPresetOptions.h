#pragma once

#include "mapping/MappingOptionEditor.h"
#include "mapping/PresetSettings.h"

#include <functional>
#include <vector>

namespace midi
{

/** The option editors a built-in MIDI preset shows in the learn windows, and how their values reach
    the objects of the preset's chip graph. */
struct MidiPresetOptions
{
    using Parameters = mapping::PresetSettings::Parameters;

    struct Editor
    {
        /** The graph object whose ports the editor's keys name. */
        juce::String object;
        std::function<mapping::MappingOptionEditor*()> make;
        /** Given to a new editor (its own start values stand otherwise). */
        mapping::MappingOptionEditor::Values initial = {};
        /** The editor is enabled only while the editor at this index writes "on" under the key. */
        int enabledBy = -1;
        juce::String enablingKey = {};
    };

    std::vector<Editor> editors;
    /** Turns what the editors wrote into the values the graph takes (a MIDI range into a normal one,
        a sensitivity into a gate), before the preset's ranges and fixed values apply. */
    void (*toStored) (Parameters&) = nullptr;
    /** The reverse, before stored values are shown in the editors. */
    void (*fromStored) (Parameters&) = nullptr;

    /** The options of the built-in preset of that name; none for a name it does not know. */
    static MidiPresetOptions of (const juce::String& presetName);
};

} // namespace midi
