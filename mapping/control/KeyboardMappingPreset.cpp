/*
 * Moves option values between editors and preset settings, filed under the name of the graph
 * object each option sets. Storing and loading work on the editors that exist now, while checking
 * a mapping file's parameters uses throwaway editors. makeEditor is the one place where an editor
 * is built, so each starts with its option's initial values.
 */
#include "mapping/control/KeyboardMappingPreset.h"

#include "mapping/mapped/GraphTemplates.h"

namespace control
{

KeyboardMappingPreset::KeyboardMappingPreset (const juce::String& presetName, lube::Id presetId, int targetKind,
                                              std::vector<Option> presetOptions)
    : MappingPreset (presetName, presetId, mapped::getGraphTemplate ("keyboard\\" + presetName + ".xml")),
      target (targetKind), options (std::move (presetOptions))
{
}

void KeyboardMappingPreset::storeOptions (mapping::PresetSettings& settings) const
{
    for (int i = 0; i < getNumOptions(); ++i)
    {
        const auto& object = options[(size_t) i].object;
        const auto* editor = getOptionEditor (i);

        // Without an object name there is nothing to file the values under, and without an editor
        // the settings keep what they had for the object.
        if (object.isNotEmpty() && editor != nullptr)
            settings.setObjectParameters (object, editor->getValues());
    }
}

void KeyboardMappingPreset::loadOptions (const mapping::PresetSettings& settings)
{
    for (int i = 0; i < getNumOptions(); ++i)
    {
        const auto& object = options[(size_t) i].object;

        if (auto* editor = getOptionEditor (i); object.isNotEmpty() && editor != nullptr)
            editor->setValues (settings.getObjectParameters (object));
    }
}

mapping::PresetSettings::Parameters KeyboardMappingPreset::limitParameters (const mapping::PresetSettings::Parameters& read) const
{
    mapping::PresetSettings::Parameters limited;

    for (const auto& option : options)
    {
        const auto found = read.find (option.object);

        if (option.object.isEmpty() || found == read.end())
            continue;

        // An editor of its own: one shown in a learn window keeps what the performer set.
        const std::unique_ptr<mapping::MappingOptionEditor> editor (makeEditor (option));
        editor->setValues (found->second);
        const auto values = editor->getValues();

        // Only keys present on both sides pass. If the file has a and b and the editor has a and
        // c, just a is kept, with the editor's value; an object with no common key gets no entry.
        for (const auto& [key, text] : found->second)
            if (const auto value = values.find (key); value != values.end())
                limited[option.object][key] = value->second;
    }

    return limited;
}

mapping::MappingOptionEditor* KeyboardMappingPreset::createOptionEditor (int index)
{
    return juce::isPositiveAndBelow (index, getNumOptions()) ? makeEditor (options[(size_t) index]) : nullptr;
}

mapping::MappingOptionEditor::Values KeyboardMappingPreset::autoRepeatEvery (int repeatMs)
{
    return { { "Repeat Time", juce::String (repeatMs) }, { "Start Time", "1000" }, { "Repeat Acceleration", "0" } };
}

// The caller owns the result; limitParameters deletes its own on each pass.
mapping::MappingOptionEditor* KeyboardMappingPreset::makeEditor (const Option& option)
{
    auto* editor = option.make();
    editor->setValues (option.initial);
    return editor;
}

} // namespace control
