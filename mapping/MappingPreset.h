#pragma once

#include "base/core/RefCounted.h"
#include "control/MappingPreset.h"
#include "mapping/MappingOptionEditor.h"
#include "mapping/PresetSettings.h"

#include <memory>
#include <vector>

namespace mapping
{

/** The recipe of one kind of mapping: a name, an id, the text of the chip-graph template a mapping
    builds, and options edited by option editors that are made on first request and kept until
    `clearOptionEditors`. A mapping keeps its option values in PresetSettings, written into the named
    objects of the graph built from the template. Message thread. */
class MappingPreset : public control::MappingPreset, public core::RefCounted
{
public:
    enum InputKind
    {
        programChangeInput = 0,
        buttonInput = 1,
        faderInput = 2,
        unusedInput = 3
    };

    enum TargetKind
    {
        triggerTarget = 0,
        integerTarget = 1,
        logicTarget = 2,
        normalTarget = 3,
        polarTarget = 4,
        modifierTarget = 5
    };

    MappingPreset (const juce::String& presetName, lube::Id presetId, const juce::String& graphTemplate);
    ~MappingPreset() override;

    /** Presets offered only for commands naming a preset text. */
    virtual bool requiresPresetText() const { return false; }
    virtual bool acceptsPresetText (const juce::String&) const { return false; }
    /** Events a sequence preset needs; 0 for a single-event preset. */
    virtual int getNumEvents() const { return 0; }
    virtual juce::String getEventName (int) const { return {}; }
    virtual int getInputKind() const = 0;
    virtual int getTargetKind() const = 0;
    virtual int getNumOptions() const = 0;
    virtual int getNumCreatedOptionEditors() const { return (int) editors.size(); }
    virtual void storeOptions (PresetSettings& settings) const = 0;
    virtual void loadOptions (const PresetSettings& settings) = 0;
    virtual bool hasExtraOptionEditor() const { return false; }
    virtual MappingOptionEditor* getExtraOptionEditor() { return nullptr; }
    /** A new editor of the option at the index, or null when the preset has none there. */
    virtual MappingOptionEditor* createOptionEditor (int index) = 0;

    const juce::String& getGraphTemplate() const noexcept { return graphTemplate; }

    MappingOptionEditor* getOrCreateOptionEditor (int index);
    /** Null past the places made so far. */
    MappingOptionEditor* getOptionEditor (int index) const;
    void clearOptionEditors();

    /** Settings for a new mapping: this preset, and the editors' values when any editor was made. */
    void fillSettings (PresetSettings& settings) const;

    bool isProgramChangeInput() const { return getInputKind() == programChangeInput; }
    bool isButtonInput() const        { return getInputKind() == buttonInput; }
    bool isFaderInput() const         { return getInputKind() == faderInput; }
    bool isUnusedInput() const        { return getInputKind() == unusedInput; }

    /** The preset's own number of a control's value kind (ControlValue kinds); -1 for a kind no preset drives. */
    static int targetKindOfValueKind (int valueKind);

private:
    const juce::String graphTemplate;
    std::vector<std::unique_ptr<MappingOptionEditor>> editors;
};

} // namespace mapping
