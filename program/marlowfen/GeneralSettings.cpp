/*
 * Assembles a settings page as a list of rows, each pairing a setting's key and a label with an
 * editor, then hands the list to one component bound to the settings manager. Small factories make
 * a new editor for every row, since an editor is owned through a unique_ptr and cannot be shared.
 * Feature checks run while the page is being made, so they decide its rows once per page.
 */
#include "program/marlowfen/GeneralSettings.h"

#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/SettingRowsComponent.h"
#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/ListPropertyEditor.h"

namespace marlowfen_engine
{

namespace general_settings
{
    std::unique_ptr<settings::PropertyEditor> switchEditor()
    {
        return std::make_unique<settings::BoolPropertyEditor> (juce::String(), false, false);
    }

    std::unique_ptr<settings::PropertyEditor> listEditor (const juce::StringArray& items)
    {
        return std::make_unique<settings::ListPropertyEditor> (items);
    }

    // Gives five entries, "disabled" first and then the fractions from small to large: "1/16 of a
    // beat" up to "1/2 of a beat".
    juce::StringArray snapItems()
    {
        juce::StringArray items { "disabled" };

        for (auto* fraction : { "1/16", "1/8", "1/4", "1/2" })
            items.add (juce::String (fraction) + " of a beat");

        return items;
    }
} // namespace general_settings

// The features are copied into the group, while the manager is only referred to and has to outlive
// it.
GeneralSettings::GeneralSettings (settings::SettingsManager& settingsManager, const program::Features& productFeatures)
    : settings::SettingsGroup ("General"), manager (settingsManager), features (productFeatures)
{
}

std::unique_ptr<juce::Component> GeneralSettings::createComponent()
{
    using namespace general_settings;
    using Ids = MarlowfenSettingsProvider;
    const bool video = features.isEnabled ("Calderwave");
    const bool plugin = features.isEnabled ("AudioPluginSpec");

    // The video product's grid has no lines to exclude.
    auto exclusiveItems = video ? juce::StringArray { "Grid", "Column" } : juce::StringArray { "Grid", "Column", "Line", "None" };

    std::vector<SettingRowsComponent::Row> rows;
    rows.push_back ({ Ids::showTooltips, "Show tooltips", switchEditor() });
    rows.push_back ({ Ids::exclusiveColumnMode, "Exclusive play", listEditor (exclusiveItems) });
    rows.push_back ({ Ids::oneShotRetriggerMode, "One shot retrigger", switchEditor() });
    rows.push_back ({ Ids::masterClockNumBeats, "Master clock beat count", listEditor ({ "4", "16" }) });

    if (! video)
        rows.push_back ({ Ids::adsrEditSnap, "ADSR grid snap", listEditor (snapItems()) });

    // Exactly one of these two rows is added, whichever way the feature is set.
    if (plugin)
        rows.push_back ({ Ids::syncWithHost, "Sync with host", switchEditor() });
    else
        rows.push_back ({ Ids::displayLinkButton, "Display Ableton Link button", switchEditor() });

    if (features.isEnabled ("Drumming"))
        rows.push_back ({ Ids::drumPadRecordingMode, "Finger drumming record mode", listEditor ({ "MIDI", "Audio" }) });

    rows.push_back ({ Ids::metronomeSound, "Metronome sound", listEditor ({ "Beep", "Ping Hi", "Rim Shot", "Zen Wood" }) });
    rows.push_back ({ Ids::focusPadOnPlay, "Focus pad on play", switchEditor() });

    // The list holds seven rows at the least (video without drumming) and nine at the most
    // (drumming without video).
    return std::make_unique<SettingRowsComponent> (manager, std::move (rows));
}

} // namespace marlowfen_engine
