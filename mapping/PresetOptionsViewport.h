#pragma once

#include "base/vice/HorizontalLayoutManager.h"
#include "mapping/PresetListModel.h"

#include <vector>

namespace mapping
{

/** The titled panel that shows the option editors of one preset side by side, each in a column 150
    pixels wide, centred when they leave room and scrolled sideways when they do not. Edits made
    within one message tell the preset list's listeners once, after that message, so that a slider's
    drag does not rebuild a mapping at each step. The editors belong to the preset. Message thread. */
class PresetOptionsViewport : public juce::Component, private juce::AsyncUpdater
{
public:
    static constexpr int columnWidth = 150;

    explicit PresetOptionsViewport (PresetListModel& model);
    ~PresetOptionsViewport() override;

    /** Null shows nothing. An edit of the preset shown before, not yet told, is dropped. */
    void showPreset (MappingPreset* preset);
    MappingPreset* getShownPreset() const noexcept { return shown; }
    /** Tells an edit still waiting now, for a window about to confirm its mapping. */
    void sendPendingEdit() { handleUpdateNowIfNeeded(); }
    /** The component the editors sit in. */
    juce::Component& getOptionsEditor() noexcept { return content; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    const juce::Label& getTitle() const noexcept { return title; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    PresetListModel& presets;
    juce::Label title;
    juce::Component content; // outlives the viewport that shows it
    juce::Viewport viewport;
    vice::HorizontalLayoutManager layout;
    std::vector<MappingOptionEditor*> editors;
    MappingPreset* shown = nullptr;

    void detachEditors();
    void addEditor (MappingOptionEditor* editor);
    void layOutEditors();
    void handleAsyncUpdate() override { presets.optionsEdited (shown); }

    JUCE_LEAK_DETECTOR (PresetOptionsViewport)
};

} // namespace mapping
