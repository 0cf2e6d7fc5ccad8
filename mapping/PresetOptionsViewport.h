#pragma once

#include "mapping/PresetListModel.h"

namespace mapping
{

/** Shows the option editors of one preset, one above the other; an edit tells the preset list's
    listeners. The editors belong to the preset. Message thread. */
class PresetOptionsViewport : public juce::Viewport
{
public:
    explicit PresetOptionsViewport (PresetListModel& model);
    ~PresetOptionsViewport() override;

    /** Null shows nothing. */
    void showPreset (MappingPreset* preset);
    MappingPreset* getShownPreset() const noexcept { return shown; }

private:
    PresetListModel& presets;
    juce::Component content;
    MappingPreset* shown = nullptr;

    void detachEditors();
};

} // namespace mapping
