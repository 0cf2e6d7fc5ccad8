/*
 * Drives settings::SettingsFile against real files in a temporary folder: loading in two parts,
 * copying changes on a timer, saving, and setting aside a file that cannot be read. A test usually
 * puts a text in place with write, gets a loaded object from open or openWith, changes settings by
 * id, and then looks at the disk with storedText or parseXML, independently of the class under
 * test. Id 1 is the key "k1" in the XML. Many tests keep the object in an inner block, because its
 * destruction also writes outstanding changes. Where the delay would only cost time, they call
 * timerCallback themselves.
 */
#include "services/settings/ColourPropertyValue.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/DefaultPropertyEditor.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/SettingsFile.h"
#include "services/settings/StringArrayPropertyValue.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/HiddenSettingsProvider.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <thread>
#include <vector>

namespace settings_file_test
{

using settings::PropertyValue;

/** One hidden setting of every kind, keyed "k<id>". */
class KindsProvider : public test_support::HiddenSettingsProvider
{
public:
    // defaults() is static because it runs before the base class is constructed, when there is no
    // object yet.
    KindsProvider() : HiddenSettingsProvider (defaults()) {}

    // The position in the vector is the setting's id, so the order here has to match that of
    // changed().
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

        // One empty string for each text that changed() appends, which gives those texts the ids
        // from 8 on.
        for (size_t i = 0; i < textsThatLookLikeXml().size(); ++i)
            values.emplace_back ("");

        return values;
    }

    /** Texts that JUCE would store as XML elements, losing what is no part of the first one. */
    static std::vector<juce::String> textsThatLookLikeXml()
    {
        // The last text holds entities as plain characters. They have to come back as written, not
        // decoded.
        return { "<b>bold</b> and more", "<a/><b/>", "<?xml version=\"1.0\"?><x/> tail", "<x a=\"1\">  spaced  </x>",
                 "<x>unclosed", "  <y/>\nline two\r\n\ttabbed  ", "&amp; &lt;b&gt; &#10;" };
    }

    static std::vector<PropertyValue> changed()
    {
        std::vector<PropertyValue> values;
        values.emplace_back (true);
        values.emplace_back (-123456);
        // One third needs the full number of digits to come back as the same double.
        values.emplace_back (1.0 / 3.0);
        values.emplace_back (juce::String::fromUTF8 ("<not xml> & \"quotes\"\n\xe2\x82\xac"));
        values.emplace_back (settings::ColourPropertyValue (juce::Colour (0x80123456)));
        values.emplace_back (settings::ControllerMappingPropertyValue ("Deck In", "Deck Out", 12, true, true, false));
        values.emplace_back (settings::IntPairPropertyValue (640, -360));
        values.emplace_back (settings::StringArrayPropertyValue (juce::StringArray ("/a b/c.wav", "", "q\"uote", "tab\t\\")));

        for (const auto& text : textsThatLookLikeXml())
            values.emplace_back (text);

        return values;
    }
};

/** A temporary application-data folder with the settings file in it. */
class SettingsFile : public testing::Test
{
protected:
    // The test's local objects are gone when this runs, so a write made on destruction lands in
    // the folder before it is deleted.
    void TearDown() override { root.deleteRecursively(); }

    /** A settings file over the test folder, registered and fully loaded. */
    std::unique_ptr<settings::SettingsFile> open (const settings::CmdLineOptions& options = {})
    {
        return openWith (provider, options);
    }

    std::unique_ptr<settings::SettingsFile> openWith (settings::SettingsProvider& settingsProvider,
                                                      const settings::CmdLineOptions& options = {},
                                                      const juce::File& settingsFile = {})
    {
        // An empty File stands for the usual place under root, which the other constructor derives
        // from the names. A given file is used as it is.
        auto file = settingsFile == juce::File()
                        ? std::make_unique<settings::SettingsFile> (options, "calderwave", "Calderwave", "settings", root)
                        : std::make_unique<settings::SettingsFile> (options, settingsFile);
        // The order matters: the provider comes first so that its settings exist when the loads
        // fill them, and saving is refused until the second load has run.
        file->addProvider (settingsProvider);
        file->load (false, false);
        file->load (true, true);
        return file;
    }

    /** The stored text of the key, whether an attribute or not; empty when the file has none. */
    juce::String storedText (const juce::String& key) const
    {
        const auto xml = juce::parseXML (path);
        const auto* element = xml != nullptr ? xml->getChildByAttribute ("name", key) : nullptr;
        // Only the val attribute is read. A key whose text sits in a child element gives an empty
        // string, just like a missing key.
        return element != nullptr ? element->getStringAttribute ("val") : juce::String();
    }

    // Returns void because the ASSERT macros return from the function they stand in. A failure
    // here ends the helper, not the test that called it.
    void write (const juce::String& text) const
    {
        ASSERT_TRUE (path.getParentDirectory().createDirectory());
        ASSERT_TRUE (path.replaceWithText (text));
    }

    // createTempFile only picks an unused name, so the folder does not exist until something
    // creates it. Members are initialised in this order, and path needs root.
    const juce::File root = juce::File::createTempFile ("appdata");
    // Has to agree with what the settings file makes of the names given in openWith, or the tests
    // would look at another file.
    const juce::File path = root.getChildFile ("Calderwave").getChildFile ("calderwave.settings");
    KindsProvider provider;
};

TEST_F (SettingsFile, EveryKindRoundTripsThroughTheFile)
{
    {
        const auto file = open();
        // Loading alone creates no file.
        EXPECT_FALSE (file->fileExists());

        const auto values = KindsProvider::changed();

        for (size_t i = 0; i < values.size(); ++i)
            file->setValue ((int) i, values[i]);

        ASSERT_TRUE (file->save());
        EXPECT_TRUE (file->fileExists());
    }

    // Parsed without the class under test, so that an error made alike in writing and reading
    // would still show.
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
    // "foreign" belongs to no provider. It stands for a key that this set of settings does not
    // know and that saving must not drop.
    write ("<PROPERTIES><VALUE name=\"k1\" val=\"5\"/><VALUE name=\"foreign\" val=\"kept\"/></PROPERTIES>");

    settings::CmdLineOptions options;
    // Options are matched against the keys in the file: k1 is there and turns from 5 to 42, while
    // k3 is not, so neither the setting nor the properties take its text.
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
    // Only the first of the two loads, which leaves saving blocked.
    file.load (false, false);

    file.setValue (1, PropertyValue (9));
    EXPECT_FALSE (file.save());
    EXPECT_FALSE (path.exists());

    // A countdown running while saving is blocked waits for the loads instead of copying.
    auto& timer = static_cast<juce::Timer&> (file);
    // A change made while saving is blocked starts no countdown, so the test starts one by hand to
    // reach that state.
    EXPECT_FALSE (timer.isTimerRunning());
    timer.startTimer (1000);
    // Called directly. The message loop does not run here, so the timer cannot fire by itself.
    timer.timerCallback();
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_FALSE (file.getPropertiesFile().containsKey ("k1"));

    file.load (true, true);
    EXPECT_TRUE (file.isSoundcardPartLoaded());
    timer.timerCallback();
    EXPECT_FALSE (timer.isTimerRunning());
    // The 9 was set between the two loads, and the second load has not overwritten it.
    EXPECT_EQ (file.getPropertiesFile().getValue ("k1"), "9");
    EXPECT_TRUE (file.save());
}

TEST_F (SettingsFile, ChangesAreCopiedAfterTheLastOneAndNotWrittenToDisk)
{
    write ("<PROPERTIES><VALUE name=\"k1\" val=\"0\"/></PROPERTIES>");
    const auto before = path.loadFileAsString();
    const auto file = open();
    auto& properties = file->getPropertiesFile();

    // Each change comes 100 ms after the one before and has to find or leave a countdown running,
    // so that the last one, 10, is certain to be copied.
    for (int i = 1; i <= 10; ++i)
    {
        file->setValue (1, PropertyValue (i));
        EXPECT_TRUE (static_cast<juce::Timer&> (*file).isTimerRunning());
        test_support::runMessageLoopFor (100);
    }

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return properties.getValue ("k1") == "10"; }));
    EXPECT_FALSE (static_cast<juce::Timer&> (*file).isTimerRunning());
    // The copy goes into the properties in memory. Only save, or the object's destruction, brings
    // it to the disk.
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
    // A hard link shares the file's contents, not its name. A rename gives the name new contents
    // and leaves the old ones reachable here.
    ASSERT_EQ (link (path.getFullPathName().toRawUTF8(), oldContents.getFullPathName().toRawUTF8()), 0);

    const auto file = open();
    file->setValue (1, PropertyValue (2));
    ASSERT_TRUE (file->save());

    EXPECT_EQ (oldContents.loadFileAsString(), before);
    EXPECT_EQ (juce::parseXML (path)->getChildByAttribute ("name", "k1")->getStringAttribute ("val"), "2");
    // The link lies in root and not in this folder, so the only entry is the settings file, and a
    // left-over temporary file would make it two.
    EXPECT_EQ (path.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (SettingsFile, AnUnreadableFileIsKeptAsideBeforeTheFirstSave)
{
    // The closing tag is missing. The entry for k1 is complete in itself, yet the 7 is not taken,
    // because the file is read as a whole or not at all.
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
    // Saving writes an entry for each setting, unchanged ones too: 8 kinds and 7 texts make 15.
    EXPECT_EQ (xml->getNumChildElements(), (int) KindsProvider::defaults().size());

    // A second damaged file does not replace the first one's copy.
    write ("garbage");
    // The name ending in ".bak" is taken by now, so this copy has to find another one.
    const auto again = open();
    EXPECT_NE (again->getBackupFile(), path.getSiblingFile ("calderwave.settings.bak"));
    EXPECT_EQ (again->getBackupFile().loadFileAsString(), "garbage");
    EXPECT_EQ (path.getSiblingFile ("calderwave.settings.bak").loadFileAsString(), damaged);
}

TEST_F (SettingsFile, AFileThatIsNotUtf8IsKeptAsideUnread)
{
    // The byte c3 opens a two-byte UTF-8 sequence, but a quote follows where the second byte
    // should be.
    const char bytes[] = "<PROPERTIES><VALUE name=\"k3\" val=\"caf\xc3\"/></PROPERTIES>";
    ASSERT_TRUE (path.getParentDirectory().createDirectory());
    // Written as raw bytes, since a juce::String could not carry the broken sequence unchanged.
    // The size leaves out the terminating zero.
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
        // Takes the place of the delay: the value is now in the properties but not on the disk, so
        // the write has to come from the destructor.
        static_cast<juce::Timer&> (*file).timerCallback();
        EXPECT_FALSE (path.exists());
    }

    EXPECT_EQ (open()->getValue (1)->getInt(), 77);
}

TEST (SettingsFileWithoutFile, NeverWrites)
{
    settings::SettingsFile file;
    file.load (false, false);
    // Both loads have run, so save returns false for want of a file and not because loading is
    // incomplete.
    file.load (true, true);
    EXPECT_FALSE (file.save());
    EXPECT_FALSE (file.fileExists());
}

} // namespace settings_file_test

namespace settings_file_test
{

/** Settings whose defaults differ from what a careless reader makes of a bad text. */
std::vector<PropertyValue> unusualDefaults()
{
    // No default is zero or false, so a bad text read as 0 cannot pass for the default.
    std::vector<PropertyValue> values;
    values.emplace_back (true);
    values.emplace_back (5);
    values.emplace_back (0.5);
    return values;
}

/** Collects what is logged while it exists. */
class LogCollector : public juce::Logger
{
public:
    // There is one current logger per process, so two collectors must not overlap. The destructor
    // unsets it, so that no message goes to a destroyed object.
    LogCollector() { juce::Logger::setCurrentLogger (this); }
    ~LogCollector() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override { messages.add (message); }

    juce::StringArray messages;
};

mode_t modeOf (const juce::File& file)
{
    struct stat info;
    // The mask drops the file type and keeps the permission bits. stat follows links, so for a
    // link this is the target's mode. A failure gives 0, which matches no mode expected here.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

bool isLink (const juce::File& file)
{
    struct stat info;
    // lstat looks at the link itself, where stat would report on its target and never show a link.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

TEST_F (SettingsFile, ATextStoredAsAnElementByEarlierVersionsStillReadsAndIsThenStoredAsAnAttribute)
{
    write ("<PROPERTIES><VALUE name=\"k3\"><x a=\"1\"><y/></x></VALUE><VALUE name=\"k1\" val=\"4\"/></PROPERTIES>");

    const auto file = open();
    // The child element is turned back into the text it was made from, and the attribute entry
    // beside it reads as usual.
    EXPECT_EQ (file->getValue (3)->getString(), "<x a=\"1\"><y/></x>");
    EXPECT_EQ (file->getValue (1)->getInt(), 4);

    ASSERT_TRUE (file->save());
    EXPECT_EQ (storedText ("k3"), "<x a=\"1\"><y/></x>");
    EXPECT_EQ (juce::parseXML (path)->getChildByAttribute ("name", "k3")->getNumChildElements(), 0);
}

TEST_F (SettingsFile, ValuesSetFromOtherThreadsReachTheDiskOnSaveAndOnDestruction)
{
    for (const auto saveExplicitly : { true, false })
    {
        // Written anew for each round, so that the second one does not find the 42 of the first.
        write ("<PROPERTIES><VALUE name=\"k1\" val=\"5\"/></PROPERTIES>");

        {
            const auto file = open();
            // No message loop runs between this change and the save or the destruction, so neither
            // may count on a posted notification having arrived.
            std::thread ([&] { file->setValue (1, PropertyValue (42), true); }).join();

            if (saveExplicitly)
            {
                EXPECT_TRUE (file->save());
            }
        }

        EXPECT_EQ (storedText ("k1"), "42") << (saveExplicitly ? "saved" : "destroyed");
        EXPECT_EQ (open()->getValue (1)->getInt(), 42);
    }
}

TEST_F (SettingsFile, ACopyStillWaitingForItsDelayReachesTheDiskOnDestruction)
{
    {
        const auto file = open();
        file->setValue (1, PropertyValue (77));
        // The countdown has not ended, so the value is not even in the properties yet. The
        // destructor has to copy it first and then write.
        EXPECT_TRUE (static_cast<juce::Timer&> (*file).isTimerRunning());
    }

    EXPECT_EQ (open()->getValue (1)->getInt(), 77);
}

TEST_F (SettingsFile, AStoredNumberOfTheWrongFormTakesItsDefaultAndTheFileIsKeptAside)
{
    struct Case
    {
        int id;
        const char* text;
    };

    // A stored number has to fill the whole text and fit its kind, stricter than setFromString,
    // which takes a leading number. 4294967297 is 2^32 + 1 and would wrap to 1, and -2147483649 is
    // one below the smallest int. "7.5" is not cut to 7, hex forms are refused, and a double has
    // to be finite.
    const Case cases[] = {
        { 1, "abc" }, { 1, "4294967297" }, { 1, "-2147483649" }, { 1, "5abc" }, { 1, "7.5" }, { 1, "" }, { 1, "0x10" },
        { 2, "nan" }, { 2, "inf" }, { 2, "-inf" }, { 2, "1e999" }, { 2, "0x1p3" }, { 2, "1.5 volts" }, { 2, "--1" },
        { 0, "yes" }, { 0, "99999999999" }, { 0, "1 1" }, { 1, "token-s3cret" },
    };

    test_support::HiddenSettingsProvider defaults (unusualDefaults());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text).quoted().toStdString());
        // Also removes the previous case's backup, which would otherwise hold the ".bak" name and
        // push this case's copy to another one.
        root.deleteRecursively();
        const auto key = "k" + juce::String (c.id);
        const auto original = "<PROPERTIES><VALUE name=\"" + key + "\" val=\"" + c.text + "\"/></PROPERTIES>";
        write (original);
        // Unlike the 0600 of a newly made file, so the mode on the backup shows that it was taken
        // over from the original.
        ASSERT_EQ (::chmod (path.getFullPathName().toRawUTF8(), 0640), 0);

        // Declared before the file, so it still collects what the file logs while being destroyed.
        LogCollector log;
        const auto file = openWith (defaults);
        EXPECT_FALSE (file->getValue (c.id)->differs (*file->getDefault (c.id))) << file->getValue (c.id)->toString();

        // What the user wrote survives the next save, as private as the file was.
        EXPECT_EQ (file->getBackupFile(), path.getSiblingFile ("calderwave.settings.bak"));
        EXPECT_EQ (file->getBackupFile().loadFileAsString(), original);
        EXPECT_EQ (modeOf (file->getBackupFile()), (mode_t) 0640);
        ASSERT_TRUE (file->save());
        EXPECT_EQ (storedText (key), file->getDefault (c.id)->toString());

        // The key is named; the text, which may be a secret, is not.
        EXPECT_TRUE (log.messages.joinIntoString ("\n").contains ("\"" + key + "\""));
        // Only the last case contains this text, so it alone can trip the check.
        EXPECT_FALSE (log.messages.joinIntoString ("\n").contains ("s3cret"));
    }
}

TEST_F (SettingsFile, StoredNumbersInEveryValidFormReadWithoutAnyCopy)
{
    // Spaces around a number, a plus sign and an exponent are all valid. The three numbers differ
    // from the defaults true, 5 and 0.5, so a fallback would show.
    write ("<PROPERTIES><VALUE name=\"k0\" val=\" 0 \"/><VALUE name=\"k1\" val=\"+7\"/>"
           "<VALUE name=\"k2\" val=\"-1.25e-3\"/></PROPERTIES>");

    test_support::HiddenSettingsProvider defaults (unusualDefaults());
    const auto file = openWith (defaults);
    EXPECT_FALSE (file->getValue (0)->getBool());
    EXPECT_EQ (file->getValue (1)->getInt(), 7);
    EXPECT_EQ (file->getValue (2)->getDouble(), -1.25e-3);
    // An empty File means that nothing was set aside.
    EXPECT_EQ (file->getBackupFile(), juce::File());

    // The two ends of the int range are accepted exactly. "-0" is valid as well, but comes back as
    // "0", which the expectation below allows for.
    for (const auto* text : { "-2147483648", "2147483647", "-0" })
    {
        write (juce::String ("<PROPERTIES><VALUE name=\"k1\" val=\"") + text + "\"/></PROPERTIES>");
        EXPECT_EQ (openWith (defaults)->getValue (1)->toString(), juce::String (text).getIntValue() == 0 ? "0" : text);
        EXPECT_FALSE (path.getSiblingFile ("calderwave.settings.bak").exists());
    }
}

TEST_F (SettingsFile, SavingKeepsThePermissionBitsAndANewFileIsTheOwnersOnly)
{
    // 0604 gives others more than the group, which a process mask would hardly produce by chance,
    // so it points to a mode copied from the old file.
    for (const mode_t mode : { (mode_t) 0640, (mode_t) 0604, (mode_t) 0600 })
    {
        write ("<PROPERTIES><VALUE name=\"k1\" val=\"1\"/></PROPERTIES>");
        ASSERT_EQ (::chmod (path.getFullPathName().toRawUTF8(), mode), 0);

        const auto file = open();
        file->setValue (1, PropertyValue (2));
        ASSERT_TRUE (file->save());
        EXPECT_EQ (modeOf (path), mode);
    }

    root.deleteRecursively();
    // With an empty mask the system removes no bits, so 0600 can only come from the mode that the
    // saving code asks for. The mask belongs to the whole process, hence the restoring.
    const auto previousMask = ::umask (0);
    ASSERT_TRUE (open()->save());
    ::umask (previousMask);
    EXPECT_EQ (modeOf (path), (mode_t) 0600);
}

TEST_F (SettingsFile, SavingWritesThroughLinksToTheirTargets)
{
    const auto elsewhere = root.getChildFile ("dotfiles");

    struct Case
    {
        const char* name;
        juce::String linkText;
        bool targetExists;
    };

    // A relative link text is resolved from the link's own folder, so "../dotfiles" leads to the
    // folder beside it. The chain passes through a second link, and the dangling one names a file
    // that does not exist yet.
    const Case cases[] = {
        { "relative", "../dotfiles/real.settings", true },
        { "absolute", elsewhere.getChildFile ("real.settings").getFullPathName(), true },
        { "dangling", "../dotfiles/real.settings", false },
        { "chain", "../dotfiles/link.settings", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        root.deleteRecursively();
        ASSERT_TRUE (elsewhere.createDirectory() && path.getParentDirectory().createDirectory());
        const auto target = elsewhere.getChildFile ("real.settings");
        // Made in each case, though only the chain uses it, so the count of entries at the end is
        // the same for all.
        ASSERT_EQ (::symlink ("real.settings", elsewhere.getChildFile ("link.settings").getFullPathName().toRawUTF8()), 0);

        if (c.targetExists)
        {
            ASSERT_TRUE (target.replaceWithText ("<PROPERTIES><VALUE name=\"k1\" val=\"3\"/></PROPERTIES>"));
            ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
        }

        ASSERT_EQ (::symlink (c.linkText.toRawUTF8(), path.getFullPathName().toRawUTF8()), 0);

        {
            const auto file = open();
            // Behind a dangling link there is nothing to read. That counts as no file, and the
            // default 0 applies.
            EXPECT_EQ (file->getValue (1)->getInt(), c.targetExists ? 3 : 0);
            file->setValue (1, PropertyValue (4));
            ASSERT_TRUE (file->save());
        }

        // A rename onto the link's own name would have put a plain file in its place.
        EXPECT_TRUE (isLink (path));
        ASSERT_TRUE (target.existsAsFile());
        EXPECT_EQ (juce::parseXML (target)->getChildByAttribute ("name", "k1")->getStringAttribute ("val"), "4");
        // An existing target keeps its 0640, while the one created through the dangling link gets
        // the mode of a new file.
        EXPECT_EQ (modeOf (target), c.targetExists ? (mode_t) 0640 : (mode_t) 0600);
        // The target and link.settings. A temporary file or a backup left next to the target would
        // make three.
        EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
    }
}

TEST_F (SettingsFile, AnUnreadableFileBehindALinkIsKeptAsideThereAndTheLinkStays)
{
    const auto target = root.getChildFile ("real.settings");
    write ("garbage");
    // Frees the name for the link and puts the garbage where the link will lead.
    ASSERT_TRUE (path.moveFileTo (target));
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), path.getFullPathName().toRawUTF8()), 0);

    {
        const auto file = open();
        // The copy takes its name and folder from the target, not from the link.
        EXPECT_EQ (file->getBackupFile(), root.getChildFile ("real.settings.bak"));
        EXPECT_EQ (file->getBackupFile().loadFileAsString(), "garbage");
        ASSERT_TRUE (file->save());
    }

    EXPECT_TRUE (isLink (path));
    // The garbage was set aside, so the save had to create the target again through the link.
    EXPECT_NE (juce::parseXML (target), nullptr);
}

TEST_F (SettingsFile, AFileTooLargeOrInJucesBinaryFormIsKeptAsideUnread)
{
    const juce::String valid ("<PROPERTIES><VALUE name=\"k1\" val=\"7\"/></PROPERTIES>");

    const auto writeBinary = [this] (juce::PropertiesFile::StorageFormat format)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = format;
        juce::PropertiesFile binary (path, options);
        // Not the default, so a 7 below would show that the binary form had been read.
        binary.setValue ("k1", 7);
        return binary.save();
    };

    // Sparse files: a valid text, then zero bytes up to the size.
    const auto writeSized = [this, valid] (juce::int64 size)
    {
        write (valid);
        return ::truncate (path.getFullPathName().toRawUTF8(), (off_t) size) == 0;
    };

    struct Case
    {
        const char* name;
        std::function<bool()> prepare;
    };

    const Case cases[] = {
        { "one byte over the limit", [&] { return writeSized (settings::SettingsFile::maxFileSize + 1); } },
        { "2.1 GB", [&] { return writeSized ((juce::int64) 2100 * 1000 * 1000); } },
        { "binary", [&] { return writeBinary (juce::PropertiesFile::storeAsBinary); } },
        { "compressed binary", [&] { return writeBinary (juce::PropertiesFile::storeAsCompressedBinary); } },
        { "junk before the XML", [&] { write ("PROP" + valid); return true; } },
        // The toolkit's parser never returns from this one.
        { "processing instruction inside", [&] { write ("<PROPERTIES><VALUE name=\"k1\" val=\"5\"/><?a?>x</PROPERTIES>"); return true; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        root.deleteRecursively();
        ASSERT_TRUE (c.prepare());
        // Taken before opening, because opening moves the file away.
        const auto size = path.getSize();

        {
            const auto file = open();
            EXPECT_EQ (file->getValue (1)->getInt(), 0);
            EXPECT_FALSE (path.exists());
            // The size is enough to show that the file was kept whole, and it spares reading
            // gigabytes.
            EXPECT_EQ (file->getBackupFile().getSize(), size);
            ASSERT_TRUE (file->save());
        }

        EXPECT_EQ (storedText ("k1"), "0");
    }

    root.deleteRecursively();
    // Exactly the limit is still accepted, so the limit is inclusive. The zero bytes that fill the
    // file up after the text do not make it unreadable.
    ASSERT_TRUE (writeSized (settings::SettingsFile::maxFileSize));
    const auto file = open();
    EXPECT_EQ (file->getValue (1)->getInt(), 7);
    EXPECT_EQ (file->getBackupFile(), juce::File());
}

using test_support::FileSizeLimit;

TEST_F (SettingsFile, AFailedWriteLeavesTheOldFileAsItWasAndReportsFalse)
{
    write ("<PROPERTIES><VALUE name=\"k1\" val=\"1\"/></PROPERTIES>");
    const auto before = path.loadFileAsString();

    {
        const auto file = open();
        file->setValue (1, PropertyValue (2));

        {
            // The settings text is far longer than 16 bytes, so writing it fails as long as the
            // limit is in scope. The end of the block lifts it for the second save.
            const FileSizeLimit limit (16);
            EXPECT_FALSE (file->save());
        }

        EXPECT_EQ (path.loadFileAsString(), before);
        // The failed attempt has removed its unfinished file.
        EXPECT_EQ (path.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

        // The failure did not drop the change: the same object still holds the 2 and can write it
        // now.
        EXPECT_TRUE (file->save());
    }

    EXPECT_EQ (storedText ("k1"), "2");
}

TEST_F (SettingsFile, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    // Its name plus ".bak" is longer than a file name may be, so moving it aside fails.
    const auto longName = root.getChildFile (juce::String::repeatedString ("x", 246) + ".settings");
    // The name has 246 + 9 = 255 characters, the usual limit for a file name on Unix systems. With
    // ".bak" it would have 259.
    ASSERT_TRUE (root.createDirectory());

    {
        // Written in place: JUCE's replacing write would need a longer name still.
        juce::FileOutputStream out (longName);
        ASSERT_TRUE (out.openedOk() && out.writeText ("garbage", false, false, nullptr));
    }


    {
        const auto file = openWith (provider, {}, longName);
        EXPECT_EQ (file->getBackupFile(), juce::File());
        file->setValue (1, PropertyValue (5));
        // Both loads have run. Saving is refused because the garbage could not be set aside and
        // would be lost.
        EXPECT_FALSE (file->save());
        // Copies the change into the properties, so that the destructor also has something
        // unwritten and has to hold it back.
        static_cast<juce::Timer&> (*file).timerCallback();
    }

    EXPECT_EQ (longName.loadFileAsString(), "garbage");
    // No temporary file and no partial backup was left next to it.
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

} // namespace settings_file_test
