/*
 * Checks the table of settings that the provider describes, first as a whole, then row by row,
 * then through a settings file on disk. The provider is asked for a setting by id and fills in a
 * blank one, so the tests compare keys, defaults, visibility and layout without any user
 * interface. The same ids are described a second time by a provider built with mode 1 and plug-in
 * features, which changes some keys, defaults and visibility. The last test writes values through
 * one settings file object and reads them back through a second one on the same file.
 */
#include "program/marlowfen/MarlowfenSettingsProvider.h"

#include "services/settings/PlaneTransformEditorComponent.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsFile.h"

#include <gtest/gtest.h>

namespace marlowfen_settings_provider_test
{

using marlowfen_engine::MarlowfenSettingsProvider;

// Starts from a blank setting each time, so whatever the provider does not fill in stays empty;
// the check of an id outside the range relies on this.
std::unique_ptr<settings::Setting> describe (MarlowfenSettingsProvider& provider, int id)
{
    auto setting = std::make_unique<settings::Setting> (id);
    provider.describeSetting (id, *setting);
    return setting;
}

// The default recording folder is derived from this path, by adding "Recordings", as the
// recBasePath row below expects.
const juce::File userContent ("/home/performer/Videos/Zentrova");

} // namespace marlowfen_settings_provider_test

using namespace marlowfen_settings_provider_test;

TEST (MarlowfenSettingsProvider, DescribesFiftyTwoSettingsInOrder)
{
    MarlowfenSettingsProvider provider (0, userContent);
    juce::Array<int> ids;
    provider.getSettingIds (ids);

    ASSERT_EQ (provider.getNumSettings(), 52);
    ASSERT_EQ (ids.size(), 52);
    // The ids run from 0xFF020000 to 0xFF020033, and 0x33 is 51, which gives 52 ids. The casts are
    // needed because these literals exceed the largest int.
    EXPECT_EQ (ids.getFirst(), (int) 0xFF020000);
    EXPECT_EQ (ids.getLast(), (int) 0xFF020033);

    juce::StringArray keys;

    for (const int id : ids)
    {
        const auto setting = describe (provider, id);
        EXPECT_TRUE (setting->getKey().isNotEmpty()) << juce::String::toHexString (id);
        EXPECT_TRUE (setting->getDefault().isSet()) << setting->getKey();
        EXPECT_TRUE (setting->isSaved()) << setting->getKey();
        keys.add (setting->getKey());
    }

    // Comparison is case sensitive, so two keys differing only in case would count as two. Still
    // having 52 afterwards proves that no key was repeated.
    keys.removeDuplicates (false);
    EXPECT_EQ (keys.size(), 52) << "every key once";

    // One past the last id: the provider must leave the setting blank, with no key and no default.
    const auto outside = describe (provider, (int) 0xFF020034);
    EXPECT_TRUE (outside->getKey().isEmpty());
    EXPECT_FALSE (outside->getDefault().isSet());
}

TEST (MarlowfenSettingsProvider, RowsByFeature)
{
    // A null default text skips that comparison. Row heights are compared for visible rows only,
    // so the 0 in a hidden row is a filler and not an expectation.
    const struct
    {
        int id;
        const char* key;
        const char* defaultText;
        bool hidden;
        const char* category;
        const char* section;
        int rowHeight;
    } product[] = {
        { MarlowfenSettingsProvider::language, "Language", "0", false, "General", "", 20 },
        { MarlowfenSettingsProvider::masterVolume, "masterVolume", "1", true, "", "", 0 },
        { MarlowfenSettingsProvider::firstMidiControllerMapping + 3, "midiControllerMapping3", nullptr, true, "", "", 0 },
        { MarlowfenSettingsProvider::recBasePath, "recBasePath", "/home/performer/Videos/Zentrova/Recordings", true, "", "", 0 },
        { MarlowfenSettingsProvider::recAudioFormatIsForcedTo, "recAudioFormatIsForcedTo", "-1", true, "", "", 0 },
        { MarlowfenSettingsProvider::recordVideoOutput, "Record video output", "4", true, "", "", 0 },
        { MarlowfenSettingsProvider::generatorResolution, "Generator resolution", "3", false, "Video", "General", 20 },
        { MarlowfenSettingsProvider::videoPerspective, "---Video Perspective--- ", "0,0;1,0;1,1;0,1", false, "Video", "Picture control", 200 },
        { MarlowfenSettingsProvider::videoOutputHue, "Video output hue", "0.5", false, "Video", "Picture control", 20 },
        { MarlowfenSettingsProvider::syncWithHost, "Sync with Host", "1", true, "", "", 0 },
        { MarlowfenSettingsProvider::sendAnonymousData, "Send anonymous data", "1", false, "Privacy", "", 20 },
    };

    MarlowfenSettingsProvider provider (0, userContent);

    for (const auto& row : product)
    {
        const auto setting = describe (provider, row.id);
        EXPECT_EQ (setting->getKey(), row.key);

        if (row.defaultText != nullptr)
            EXPECT_EQ (setting->getDefault().toString(), row.defaultText) << row.key;

        EXPECT_EQ (setting->isHidden(), row.hidden) << row.key;
        EXPECT_EQ (setting->getCategory(), row.category) << row.key;
        EXPECT_EQ (setting->getSection(), row.section) << row.key;

        if (! row.hidden)
            EXPECT_EQ (setting->getRowHeight(), row.rowHeight) << row.key;
    }

    // This is a copy, so changing the features here does not alter the global ones that other
    // tests see.
    auto plugin = program::Features::getGlobal();
    plugin.audioPluginSpec = true;
    plugin.calderwave = false;
    MarlowfenSettingsProvider pluginProvider (1, userContent, plugin);

    const auto slot = describe (pluginProvider, MarlowfenSettingsProvider::firstMidiControllerMapping + 3);
    EXPECT_EQ (slot->getKey(), "vst_midiControllerMapping3");
    EXPECT_FALSE (slot->isSaved()) << "another MIDI settings mode keeps the mappings out of the file";

    // The default changes its type along with its visibility: the first provider gives the four
    // corner points as text, this one gives the boolean true.
    const auto perspective = describe (pluginProvider, MarlowfenSettingsProvider::videoPerspective);
    EXPECT_TRUE (perspective->isHidden());
    EXPECT_TRUE (perspective->getDefault().isBool());
    EXPECT_TRUE (perspective->getDefault().getBool());

    // Walking from hue to saturation relies on the picture ids being consecutive; an id inserted
    // between them would be held to the same expectations.
    for (int id = MarlowfenSettingsProvider::videoOutputHue; id <= MarlowfenSettingsProvider::videoOutputSaturation; ++id)
    {
        const auto picture = describe (pluginProvider, id);
        EXPECT_TRUE (picture->isHidden()) << picture->getKey();
        EXPECT_DOUBLE_EQ (picture->getDefault().getDouble(), 0.5);
    }

    EXPECT_FALSE (describe (pluginProvider, MarlowfenSettingsProvider::syncWithHost)->isHidden());
}

TEST (MarlowfenSettingsProvider, ASettingsFileRoundTripsEveryValue)
{
    // The inner scope destroys the first settings file object before the second one opens the same
    // file, so the values can only come from disk.
    const auto file = juce::File::createTempFile ("settings");
    {
        settings::SettingsFile settingsFile (settings::CmdLineOptions(), file);
        MarlowfenSettingsProvider provider (0, userContent);
        settingsFile.addProvider (provider);
        settingsFile.load (false, false);
        settingsFile.load (true, true);

        // Both values differ from their defaults, \"0,0;1,0;1,1;0,1\" and 1, so a load that merely
        // fell back to defaults would fail below.
        settingsFile.setValue (MarlowfenSettingsProvider::videoPerspective, settings::PropertyValue ("0.1,0;1,0;1,1;0,1"));
        settingsFile.setValue (MarlowfenSettingsProvider::masterVolume, settings::PropertyValue (0.25));
        ASSERT_TRUE (settingsFile.save());
    }

    settings::SettingsFile again (settings::CmdLineOptions(), file);
    MarlowfenSettingsProvider provider (0, userContent);
    again.addProvider (provider);
    again.load (false, false);
    again.load (true, true);

    EXPECT_EQ (again.copyValue (MarlowfenSettingsProvider::videoPerspective).getString(), "0.1,0;1,0;1,1;0,1");
    EXPECT_DOUBLE_EQ (again.copyValue (MarlowfenSettingsProvider::masterVolume).getDouble(), 0.25);
    // The test never sets this one, so it shows that untouched settings keep their value through a
    // save and a load.
    EXPECT_EQ (again.copyValue (MarlowfenSettingsProvider::recQuality).getInt(), 3);
    // The returned owner is a temporary that lives until the end of the full expression, so the
    // cast has to be compared within it.
    EXPECT_NE (dynamic_cast<settings::PlaneTransformEditorComponent*> (
                   again.createEditorComponent (MarlowfenSettingsProvider::videoPerspective).get()),
               nullptr);
    file.deleteFile();
}
