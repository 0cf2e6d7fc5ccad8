#include "services/settings/ColourPropertyValue.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/DefaultPropertyEditor.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/SettingsFile.h"
#include "services/settings/StringArrayPropertyValue.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace settings_file_test
{

using settings::PropertyValue;

/** One hidden setting of every kind, keyed "k<id>". */
class KindsProvider : public settings::SettingsProvider
{
public:
    static std::vector<PropertyValue> defaults()
    {
        std::vector<PropertyValue> values;
        values.emplace_back (false);
        values.emplace_back (0);
        values.emplace_back (0.0);
        values.emplace_back ("");
        values.emplace_back (settings::ColourPropertyValue());
        values.emplace_back (settings::ControllerMappingPropertyValue());
        values.emplace_back (settings::IntPairPropertyValue());
        values.emplace_back (settings::StringArrayPropertyValue());
        return values;
    }

    static std::vector<PropertyValue> changed()
    {
        std::vector<PropertyValue> values;
        values.emplace_back (true);
        values.emplace_back (-123456);
        values.emplace_back (1.0 / 3.0);
        values.emplace_back (juce::String::fromUTF8 ("<not xml> & \"quotes\"\n\xe2\x82\xac"));
        values.emplace_back (settings::ColourPropertyValue (juce::Colour (0x80123456)));
        values.emplace_back (settings::ControllerMappingPropertyValue ("Deck In", "Deck Out", 12, true, true, false));
        values.emplace_back (settings::IntPairPropertyValue (640, -360));
        values.emplace_back (settings::StringArrayPropertyValue (juce::StringArray ("/a b/c.wav", "", "q\"uote", "tab\t\\")));
        return values;
    }

    int getNumSettings() const override { return (int) defaults().size(); }

    void getSettingIds (juce::Array<int>& ids) const override
    {
        for (int i = 0; i < getNumSettings(); ++i)
            ids.add (i);
    }

    void describeSetting (int id, settings::Setting& setting) override
    {
        setting.defineHidden ("k" + juce::String (id), defaults()[(size_t) id]);
    }
};

/** A temporary application-data folder with the settings file in it. */
class SettingsFile : public testing::Test
{
protected:
    void TearDown() override { root.deleteRecursively(); }

    /** A settings file over the test folder, registered and fully loaded. */
    std::unique_ptr<settings::SettingsFile> open (const settings::CmdLineOptions& options = {})
    {
        auto file = std::make_unique<settings::SettingsFile> (options, "calderwave", "Calderwave", "settings", root);
        file->addProvider (provider);
        file->load (false, false);
        file->load (true, true);
        return file;
    }

    void write (const juce::String& text) const
    {
        ASSERT_TRUE (path.getParentDirectory().createDirectory());
        ASSERT_TRUE (path.replaceWithText (text));
    }

    const juce::File root = juce::File::createTempFile ("appdata");
    const juce::File path = root.getChildFile ("Calderwave").getChildFile ("calderwave.settings");
    KindsProvider provider;
};

TEST_F (SettingsFile, EveryKindRoundTripsThroughTheFile)
{
    {
        const auto file = open();
        EXPECT_FALSE (file->fileExists());

        const auto values = KindsProvider::changed();

        for (size_t i = 0; i < values.size(); ++i)
            file->setValue ((int) i, values[i]);

        ASSERT_TRUE (file->save());
        EXPECT_TRUE (file->fileExists());
    }

    const auto xml = juce::parseXML (path);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
    EXPECT_EQ (xml->getChildByAttribute ("name", "k0")->getStringAttribute ("val"), "1");
    EXPECT_EQ (xml->getChildByAttribute ("name", "k6")->getStringAttribute ("val"), "640,-360");

    const auto reopened = open();
    const auto values = KindsProvider::changed();

    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_FALSE (reopened->getValue ((int) i)->differs (values[i])) << reopened->getValue ((int) i)->toString();
}

TEST_F (SettingsFile, CommandLineOptionsReplaceOnlyKeysTheFileHolds)
{
    write ("<PROPERTIES><VALUE name=\"k1\" val=\"5\"/><VALUE name=\"foreign\" val=\"kept\"/></PROPERTIES>");

    settings::CmdLineOptions options;
    options.setValue ("k1", 42);
    options.setValue ("k3", "from the command line");

    const auto file = open (options);
    EXPECT_EQ (file->getValue (1)->getInt(), 42);
    EXPECT_EQ (file->getValue (3)->getString(), "");
    EXPECT_FALSE (file->getPropertiesFile().containsKey ("k3"));

    ASSERT_TRUE (file->save());
    EXPECT_EQ (file->getPropertiesFile().getValue ("foreign"), "kept");
}

TEST_F (SettingsFile, SavingWaitsUntilEveryPartIsLoaded)
{
    settings::SettingsFile file ({}, "calderwave", "Calderwave", "settings", root);
    file.addProvider (provider);
    file.load (false, false);

    file.setValue (1, PropertyValue (9));
    EXPECT_FALSE (file.save());
    EXPECT_FALSE (path.exists());

    // A countdown running while saving is blocked waits for the loads instead of copying.
    auto& timer = static_cast<juce::Timer&> (file);
    EXPECT_FALSE (timer.isTimerRunning());
    timer.startTimer (1000);
    timer.timerCallback();
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_FALSE (file.getPropertiesFile().containsKey ("k1"));

    file.load (true, true);
    EXPECT_TRUE (file.isSoundcardPartLoaded());
    timer.timerCallback();
    EXPECT_FALSE (timer.isTimerRunning());
    EXPECT_EQ (file.getPropertiesFile().getValue ("k1"), "9");
    EXPECT_TRUE (file.save());
}

TEST_F (SettingsFile, ChangesAreCopiedAfterTheLastOneAndNotWrittenToDisk)
{
    write ("<PROPERTIES><VALUE name=\"k1\" val=\"0\"/></PROPERTIES>");
    const auto before = path.loadFileAsString();
    const auto file = open();
    auto& properties = file->getPropertiesFile();

    for (int i = 1; i <= 10; ++i)
    {
        file->setValue (1, PropertyValue (i));
        EXPECT_TRUE (static_cast<juce::Timer&> (*file).isTimerRunning());
        test_support::runMessageLoopFor (100);
    }

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return properties.getValue ("k1") == "10"; }));
    EXPECT_FALSE (static_cast<juce::Timer&> (*file).isTimerRunning());
    EXPECT_EQ (path.loadFileAsString(), before);

    ASSERT_TRUE (file->save());
    EXPECT_NE (path.loadFileAsString(), before);
}

TEST_F (SettingsFile, WritingReplacesTheFileInOneRenameAndLeavesNothingBehind)
{
    write ("<PROPERTIES><VALUE name=\"k1\" val=\"1\"/></PROPERTIES>");
    const auto before = path.loadFileAsString();

    // A second name for the old file's contents: writing in place would change what it shows, so a
    // crash before the rename would have left a damaged file.
    const auto oldContents = root.getChildFile ("old-contents");
    ASSERT_EQ (link (path.getFullPathName().toRawUTF8(), oldContents.getFullPathName().toRawUTF8()), 0);

    const auto file = open();
    file->setValue (1, PropertyValue (2));
    ASSERT_TRUE (file->save());

    EXPECT_EQ (oldContents.loadFileAsString(), before);
    EXPECT_EQ (juce::parseXML (path)->getChildByAttribute ("name", "k1")->getStringAttribute ("val"), "2");
    EXPECT_EQ (path.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (SettingsFile, AnUnreadableFileIsKeptAsideBeforeTheFirstSave)
{
    const juce::String damaged ("<PROPERTIES><VALUE name=\"k1\" val=\"7\"/>");
    write (damaged);

    {
        const auto file = open();
        EXPECT_EQ (file->getValue (1)->getInt(), 0);
        EXPECT_EQ (file->getBackupFile(), path.getSiblingFile ("calderwave.settings.bak"));
        EXPECT_EQ (file->getBackupFile().loadFileAsString(), damaged);
        ASSERT_TRUE (file->save());
    }

    const auto xml = juce::parseXML (path);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), (int) KindsProvider::defaults().size());

    // A second damaged file does not replace the first one's copy.
    write ("garbage");
    const auto again = open();
    EXPECT_NE (again->getBackupFile(), path.getSiblingFile ("calderwave.settings.bak"));
    EXPECT_EQ (again->getBackupFile().loadFileAsString(), "garbage");
    EXPECT_EQ (path.getSiblingFile ("calderwave.settings.bak").loadFileAsString(), damaged);
}

TEST_F (SettingsFile, AFileThatIsNotUtf8IsKeptAsideUnread)
{
    const char bytes[] = "<PROPERTIES><VALUE name=\"k3\" val=\"caf\xc3\"/></PROPERTIES>";
    ASSERT_TRUE (path.getParentDirectory().createDirectory());
    ASSERT_TRUE (path.replaceWithData (bytes, sizeof (bytes) - 1));

    const auto file = open();
    EXPECT_EQ (file->getValue (3)->getString(), "");
    EXPECT_FALSE (path.exists());

    juce::MemoryBlock kept;
    ASSERT_TRUE (file->getBackupFile().loadFileAsData (kept));
    EXPECT_EQ (kept, juce::MemoryBlock (bytes, sizeof (bytes) - 1));
}

TEST_F (SettingsFile, UnwrittenCopiesReachTheDiskWhenTheFileIsDestroyed)
{
    {
        const auto file = open();
        file->setValue (1, PropertyValue (77));
        static_cast<juce::Timer&> (*file).timerCallback();
        EXPECT_FALSE (path.exists());
    }

    EXPECT_EQ (open()->getValue (1)->getInt(), 77);
}

TEST (SettingsFileWithoutFile, NeverWrites)
{
    settings::SettingsFile file;
    file.load (false, false);
    file.load (true, true);
    EXPECT_FALSE (file.save());
    EXPECT_FALSE (file.fileExists());
}

} // namespace settings_file_test
