/*
 * Turns each setting id of the product into a stored key, a default value and, for visible
 * settings, a page, a description and an editor. The caller lists the ids with getSettingIds(),
 * then passes one id and an empty description at a time to describeSetting(), which sends the MIDI
 * mapping slots and the feature-dependent rows to their own methods and handles the rest in its
 * switch. No values are kept here: the only state is the mode, the user content folder and the
 * product features given at construction, and these decide which settings are hidden, saved or
 * renamed.
 */
#include "program/marlowfen/MarlowfenSettingsProvider.h"

#include "services/settings/BoolPropertyEditor.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/DoublePropertyEditor.h"
#include "services/settings/ListPropertyEditor.h"
#include "services/settings/PlaneTransformPropertyEditor.h"
#include "services/settings/Setting.h"

namespace marlowfen_engine
{

namespace marlowfen_settings
{
    using settings::PropertyValue;

    // The item lists are built on the first call and then live as long as the program, so the
    // returned references stay valid.
    const juce::StringArray& getLanguageItems()
    {
        static const juce::StringArray items { "English" };
        return items;
    }

    // A setting with such a list holds an integer, the position in the list counted from 0, as the
    // single-item language list with its default 0 shows. The ratio mode's default 1 is therefore
    // "Crop". Reordering these items would give a new meaning to numbers already stored, so new
    // ones belong at the end.
    const juce::StringArray& getRatioModeItems()
    {
        static const juce::StringArray items { "Preserve", "Crop", "Stretch" };
        return items;
    }

    // Positions run from 0 for 240p to 6 for 2160p, and the generator resolution's default 3 picks
    // "Good quality (720p)".
    const juce::StringArray& getResolutionItems()
    {
        static const juce::StringArray items { "Very Low-quality (240p)", "Low quality (360p)", "Medium quality (480p)",
                                               "Good quality (720p)", "High quality (1080p)", "Very High quality (1440p)",
                                               "Ultra High quality (2160p)" };
        return items;
    }

    // These helpers make a new editor on each call, because its ownership moves into the setting
    // being described and one editor cannot serve two rows.
    std::unique_ptr<settings::PropertyEditor> boolEditor()
    {
        return std::make_unique<settings::BoolPropertyEditor> (juce::String(), false, false);
    }

    // Called without items it hands the editor an empty array, so for those settings the choices
    // are not named here and only the default number is fixed.
    std::unique_ptr<settings::PropertyEditor> listEditor (const juce::StringArray& items = {})
    {
        return std::make_unique<settings::ListPropertyEditor> (items);
    }

    std::unique_ptr<settings::PropertyEditor> doubleEditor()
    {
        // The step is the single-precision 0.0001, as stored files and editors have always had it.
        return std::make_unique<settings::DoublePropertyEditor> (0.0, 1.0, (double) 0.0001f, juce::Slider::LinearHorizontal,
                                                                 juce::Slider::NoTextBox);
    }

    /** A row of the General page without section. */
    void general (settings::Setting& setting, const char* key, const PropertyValue& defaultValue, const char* description,
                  std::unique_ptr<settings::PropertyEditor> editor)
    {
        // Row height and section are left to the defaults of define(). Rows on the Display and
        // Privacy pages call define() directly, since this helper fixes the page to "General".
        setting.define (key, defaultValue, description, "General", std::move (editor));
    }

    /** A row of the Video page. */
    void video (settings::Setting& setting, const char* key, const PropertyValue& defaultValue, const char* section,
                const char* description, std::unique_ptr<settings::PropertyEditor> editor, int rowHeight = 20)
    {
        // This helper takes the section before the description, while define() wants the
        // description third and the section last. All of them are plain strings, so a swapped pair
        // would still compile and only show up as wrong text on the page.
        setting.define (key, defaultValue, description, "Video", std::move (editor), rowHeight, section);
    }
} // namespace marlowfen_settings

// The features are held by value from construction on, so the choice between shown and hidden rows
// rests on this object's own copy. Of the mode, only whether it is 0 matters.
MarlowfenSettingsProvider::MarlowfenSettingsProvider (int mode, const juce::File& userContent, const program::Features& productFeatures)
    : midiSettingsMode (mode), userContentDirectory (userContent), features (productFeatures)
{
}

void MarlowfenSettingsProvider::getSettingIds (juce::Array<int>& ids) const
{
    // The ids are consecutive, so the loop covers both ends and adds as many as getNumSettings()
    // reports, the eight MIDI mapping slots among them. The array is appended to, not emptied
    // first.
    for (int id = firstId; id <= lastId; ++id)
        ids.add (id);
}

void MarlowfenSettingsProvider::describeMidiControllerMapping (int id, settings::Setting& setting) const
{
    // The slot number is the distance from the first mapping id: firstMidiControllerMapping + 3
    // gives "midiControllerMapping3", or "vst_midiControllerMapping3" when the plug-in feature is
    // on. The prefix keeps the two kinds of product from using each other's mappings under one
    // key.
    const auto key = juce::String (features.audioPluginSpec ? "vst_" : "") + "midiControllerMapping"
                     + juce::String (id - firstMidiControllerMapping);
    setting.defineHidden (key, settings::PropertyValue (settings::ControllerMappingPropertyValue()));

    // This overrides the setSaved (true) that describeSetting() made before calling here, so that
    // order must stay.
    if (midiSettingsMode != 0)
        setting.setSaved (false);
}

void MarlowfenSettingsProvider::describeOptional (bool feature, settings::Setting& setting, int id) const
{
    using namespace marlowfen_settings;

    // The label is the row's name where it differs from the key that stored files keep: output
    // sharing here is the program's own shared-memory sender, named for what it is.
    struct Row
    {
        int id;
        const char* key;
        const char* label;
        PropertyValue defaultValue;
        const char* category;
        const char* section;
        const char* description;
    };

    // One table serves all feature-dependent settings, so the shown and the hidden form of a row
    // cannot drift apart in key or default. An empty label means the row has no name of its own
    // besides the key.
    const Row rows[] = {
        { spoutOutput, "Spout output", "Shared-memory output", PropertyValue (false), "Video", "General",
          "Share the video output with other programs on this computer through shared memory" },
        { videoOutputHue, "Video output hue", "", PropertyValue (0.5), "Video", "Picture control", "Video output hue" },
        { videoOutputContrast, "Video output contrast", "", PropertyValue (0.5), "Video", "Picture control", "Video output contrast" },
        { videoOutputBrightness, "Video output brightness", "", PropertyValue (0.5), "Video", "Picture control", "Video output brightness" },
        { videoOutputSaturation, "Video output saturation", "", PropertyValue (0.5), "Video", "Picture control", "Video output saturation" },
        { syncWithHost, "Sync with Host", "", PropertyValue (true), "General", "", "Sync with Host" },
    };

    for (const auto& row : rows)
    {
        if (row.id != id)
            continue;

        // A hidden row still gets its key and default, so code reading the setting finds a value
        // even when the feature is off. When shown, the type of the default picks the editor:
        // false or true gets a switch, 0.5 a slider from 0 to 1. A new row with another type would
        // also get the slider.
        if (! feature)
            setting.defineHidden (row.key, row.defaultValue);
        else if (row.defaultValue.isBool())
            setting.define (row.key, row.defaultValue, row.description, row.category, boolEditor(), 20, row.section);
        else
            setting.define (row.key, row.defaultValue, row.description, row.category, doubleEditor(), 20, row.section);

        setting.setLabel (row.label);
    }
}

void MarlowfenSettingsProvider::describeSetting (int id, settings::Setting& setting)
{
    using namespace marlowfen_settings;

    // Saving is switched on for every id first; only the MIDI mappings may switch it off again
    // further down.
    setting.setSaved (true);

    // The eight slots are caught as a range before the switch, which has no case for them; without
    // this they would end in its default branch undefined.
    if (id >= firstMidiControllerMapping && id <= lastMidiControllerMapping)
    {
        describeMidiControllerMapping (id, setting);
        return;
    }

    switch (id)
    {
        case language:                  general (setting, "Language", PropertyValue (0), "Language", listEditor (getLanguageItems())); break;
        case masterVolume:              setting.defineHidden ("masterVolume", PropertyValue (1.0)); break;
        case securityMode:              general (setting, "Security Mode", PropertyValue (false), "Security Mode", boolEditor()); break;
        case alwaysAskBeforeQuitting:   general (setting, "Always Ask Before Quitting", PropertyValue (true), "Always Ask Before Quitting", boolEditor()); break;
        case lastInstalledPackVersion:  setting.defineHidden ("Last Installed Pack Version", PropertyValue (0)); break;
        case soundcardConfiguration:    setting.defineHidden ("soundcardConfiguration", PropertyValue (juce::String())); break;
        case keyboardControllerMapping: setting.defineHidden ("keyboardControllerMapping", PropertyValue (settings::ControllerMappingPropertyValue())); break;
        case showTooltips:              setting.define ("Show Tooltips", PropertyValue (false), "Show Tooltips", "Display", boolEditor()); break;
        case preferencesWindowLastBounds: setting.defineHidden ("PreferencesWindowLastBounds", PropertyValue (juce::String())); break;
        case preferencesAreOpened:      setting.defineHidden ("preferencesAreOpened", PropertyValue (false)); break;
        case maquillageInternalSettings: setting.defineHidden ("Maquillage Internal Settings", PropertyValue (juce::String())); break;
        case maquillageDataSourcesSettings: setting.defineHidden ("Maquillage DataSources Settings", PropertyValue (juce::String())); break;
        case exclusiveColumnMode:       general (setting, "Exclusive Column Mode", PropertyValue (1), "Exclusive Mode", listEditor()); break;
        case oneShotRetriggerMode:      general (setting, "One Shot Retrigger Mode", PropertyValue (false), "One Shot Retrigger Mode", boolEditor()); break;
        case midiVelocityEnabled:       general (setting, "MIDI Velocity Enabled", PropertyValue (true), "MIDI Velocity Enabled", boolEditor()); break;
        case masterClockNumBeats:       general (setting, "Master Clock Num Beats", PropertyValue (0), "Master Clock Num Beats", listEditor()); break;
        // The default is the full path of "Recordings" below the folder given at construction.
        // Only the path is worked out here; the folder is not created.
        case recBasePath:
            setting.defineHidden ("recBasePath", PropertyValue (userContentDirectory.getChildFile ("Recordings").getFullPathName()));
            break;
        case recAudioFormatIsEnabledToUser: setting.defineHidden ("recAudioFormatIsEnabledToUser", PropertyValue (true)); break;
        case recAudioFormatIsForcedTo:  setting.defineHidden ("recAudioFormatIsForcedTo", PropertyValue (-1)); break;
        case recAudioFormat:            setting.defineHidden ("recAudioFormat", PropertyValue (0)); break;
        case recQuality:                setting.defineHidden ("recQuality", PropertyValue (3)); break;
        case recAutoStart:              setting.defineHidden ("recAutoStart", PropertyValue (false)); break;
        case drumPadRecordingMode:      general (setting, "Drum Pad Recording Mode", PropertyValue (0), "Drum Pad Recording Mode", listEditor()); break;
        case videoOutputRatioMode:
            video (setting, "Video output ratio mode", PropertyValue (1), "General", "Select video output ratio mode", listEditor (getRatioModeItems()));
            break;
        case recordVideoOutput:         setting.defineHidden ("Record video output", PropertyValue (4)); break;
        case generatorResolution:
            video (setting, "Generator resolution", PropertyValue (3), "General", "Select generator resolution", listEditor (getResolutionItems()));
            break;
        case videoOutputIsFullscreen:   setting.defineHidden ("videoOutputIsFullscreen", PropertyValue (false)); break;
        case spoutOutput:               describeOptional (features.videoScreenSharing, setting, id); break;
        // With the feature on, the default is four x,y pairs, the corners of the unit square in
        // order around its edge, and the row is 200 high instead of the usual 20 to fit the
        // editor.
        case videoPerspective:
            // The key ends with a blank, as stored files have it.
            if (features.calderwave)
                video (setting, "---Video Perspective--- ", PropertyValue ("0,0;1,0;1,1;0,1"), "Picture control", "Perspective editor",
                       std::make_unique<settings::PlaneTransformPropertyEditor>(), 200);
            else
                setting.defineHidden ("---Video Perspective--- ", PropertyValue (true));
            break;
        // The four picture controls share one call, as describeOptional() finds the right row by
        // id. An id sent there without a row in its table would stay undefined.
        case videoOutputHue:
        case videoOutputContrast:
        case videoOutputBrightness:
        case videoOutputSaturation:     describeOptional (features.calderwave, setting, id); break;
        case syncWithHost:              describeOptional (features.audioPluginSpec, setting, id); break;
        case adsrEditSnap:              general (setting, "ADSR edit snap", PropertyValue (1), "ADSR edit snap", listEditor()); break;
        case autopilotPattern:          general (setting, "Autopilot Pattern", PropertyValue (0), "Autopilot Pattern", listEditor()); break;
        case autopilotAdvanceSpeed:     general (setting, "Autopilot Advance Speed", PropertyValue (1), "Autopilot Advance Speed", listEditor()); break;
        case autopilotMaxNumberOfPlayingPads:
            general (setting, "Autopilot Max Number of Playing Pads", PropertyValue (1), "Autopilot Max Number of Playing Pads", listEditor());
            break;
        case generatorsReactToAudioInputFeatures: setting.defineHidden ("Generators React to Audio Input Features", PropertyValue (false)); break;
        case displayLinkButton:         general (setting, "Display Ableton Link button", PropertyValue (false), "Display Ableton Link button", boolEditor()); break;
        case metronomeSound:            general (setting, "Metronome Sound", PropertyValue (0), "Metronome Sound", listEditor()); break;
        case focusPadOnPlay:            general (setting, "Focus Pad On Play", PropertyValue (false), "Focus Pad On Play", boolEditor()); break;
        case lastStandaloneBinary:      setting.defineHidden ("lastStandaloneBinary", PropertyValue (juce::String())); break;
        // On unless the user turns it off. The key names the row, and the longer sentence is its
        // description.
        case sendAnonymousData:
            setting.define ("Send anonymous data", PropertyValue (true), "Help improve app by sending anonymous usage data.", "Privacy", boolEditor());
            break;
        // An unknown id is left without key or default, though already marked as saved. A new
        // entry in SettingId needs a case here as well, because getSettingIds() lists it at once.
        default:
            break;
    }
}

} // namespace marlowfen_engine
