#pragma once

#include "services/settings/Setting.h"
#include "services/settings/SettingsProvider.h"

namespace engine_tests
{

/** The recorder's settings: a folder, a format index (FLAC unless told) and quality 5. */
struct RecordingSettings : settings::SettingsProvider
{
    juce::String folder;
    int format = 3;

    /** Negative, as the shell's ids are. */
    static constexpr int firstId = (int) 0xFF020000;

    int getNumSettings() const override { return 3; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.addArray ({ firstId, firstId + 1, firstId + 2 }); }
    void describeSetting (int id, settings::Setting& setting) override
    {
        if (id == firstId)
            setting.defineHidden ("recBasePath", settings::PropertyValue (folder));
        else if (id == firstId + 1)
            setting.defineHidden ("recAudioFormat", settings::PropertyValue (format));
        else
            setting.defineHidden ("recQuality", settings::PropertyValue (5));
    }
};

} // namespace engine_tests
