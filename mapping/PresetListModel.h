#pragma once

#include "base/core/Ref.h"
#include "mapping/MappingPreset.h"
#include "mapping/MappingPresetListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace mapping
{

/** The presets offered for one mapping, one of them selected; listeners hear selection changes and
    option edits. Subclasses choose the presets in `refresh`. Message thread. */
class PresetListModel : public juce::ListBoxModel
{
public:
    ~PresetListModel() override = default;

    /** Lists the presets anew; the selected preset stays selected while it is listed. */
    virtual void refresh() = 0;

    int getNumRows() override { return (int) presets.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override { select (lastRowSelected); }

    MappingPreset* getPreset (int row) const;
    MappingPreset* getSelectedPreset() const { return getPreset (selected); }
    int getSelectedRow() const noexcept { return selected; }
    /** The row of the listed preset of that name, or -1. */
    int findRow (const juce::String& presetName) const;
    /** Selects the row (-1: none) and tells the listeners when the selection changed, or always
        when forced (a window that shows the preset anew after its list was rebuilt). */
    void select (int row, bool force = false);
    /** Selects the settings' preset, by name, after loading its options into its editors. Forced,
        the listeners hear of it even when it was selected already: its options changed. */
    void selectPresetFor (const PresetSettings& options, bool force = false);

    void addListener (MappingPresetListener* listener)    { listeners.add (listener); }
    void removeListener (MappingPresetListener* listener) { listeners.remove (listener); }
    /** The options of a preset (the one shown) were edited. */
    void optionsEdited (MappingPreset* preset);

protected:
    /** The selection stays, unheard, when its preset is still listed; otherwise the first preset
        listed is selected, or none, and the listeners are told. */
    void setPresets (std::vector<core::Ref<MappingPreset>> newPresets);

private:
    std::vector<core::Ref<MappingPreset>> presets;
    int selected = -1;
    juce::ListenerList<MappingPresetListener> listeners;

    JUCE_LEAK_DETECTOR (PresetListModel)
};

} // namespace mapping
