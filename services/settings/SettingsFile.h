#pragma once

#include "services/settings/CmdLineOptions.h"
#include "services/settings/SettingsManager.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace settings
{

/** The settings manager that persists itself in one XML properties file. Settings load in parts
    (the sound card, the controllers, the rest); saving waits until every part has been loaded. Values
    are copied into the file's properties 1000 ms after the last change, and the file is written to
    disk on an explicit save and when this object is destroyed; both first apply the values other
    threads set meanwhile.

    Every value is stored as the "val" attribute of its "VALUE" element, so any text reads back as it
    was; a value stored as a child element (by earlier versions, for texts that were XML) still reads.

    Writing never loses the previous file: the new text goes to a temporary file that then replaces it
    in one rename. The file keeps its permission bits (a new one is readable by its owner only, as it
    may hold tokens), and a symbolic link is written through to its target. A file that exists but
    cannot be read (larger than maxFileSize, not UTF-8 text, or no properties XML) is moved aside to
    "<name>.bak" before anything is written; a file holding a value of the wrong form for its kind is
    copied there. When neither can be done, the file is never written over. Message thread only. */
class SettingsFile : public SettingsManager,
                     public juce::Timer
{
public:
    /** No settings file is larger: a larger file is kept aside unread. */
    static constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;

    /** On that file; its values are read at once, then replaced by the options of the keys it holds. */
    SettingsFile (const CmdLineOptions& options, const juce::File& file);

    /** The file "<applicationName>.<suffix>" in the folder folderName of the application-data folder
        (the user's one unless another is given). */
    SettingsFile (const CmdLineOptions& options, const juce::String& applicationName, const juce::String& folderName,
                  const juce::String& suffix,
                  const juce::File& applicationDataFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    /** Properties without a file: nothing is ever written. */
    SettingsFile();

    /** Applies the values set from other threads, copies the values when a copy is due, and writes
        unwritten properties to disk. */
    ~SettingsFile() override;

    /** With neither part: every saved setting (and the recent sessions list). With the sound card part:
        the "Soundcard" group; with the controller parts: the "Keyboard" and "Midi" groups. Saving is
        blocked from the first load until all of them have been loaded. */
    void load (bool soundcardPart, bool controllerParts);

    /** Applies the values set from other threads, copies every value into the properties and writes
        them to disk; false when saving is blocked or the file could not be written. */
    bool save();

    /** Whether the file exists on disk (at start-up: whether this is the first launch). */
    bool fileExists() const;

    /** The properties in memory; this class reads and writes the file itself. */
    juce::PropertiesFile& getPropertiesFile() noexcept { return *properties; }
    bool isSoundcardPartLoaded() const noexcept { return soundcardPartLoaded; }

    /** Where an unreadable file was moved, or a file with values of the wrong form was copied; empty
        when neither happened. */
    const juce::File& getBackupFile() const noexcept { return backupFile; }

    /** Schedules the delayed copy (1000 ms after the last change). */
    void settingChanged() override;

protected:
    /** Keeps a copy of the file before a save replaces the text the user wrote. */
    void storedValueRejected (const juce::String& key) override;

private:
    static juce::PropertiesFile::Options createOptions();

    void read();
    bool readProperties (const juce::MemoryBlock& data);
    bool write();

    /** Moves the file to "<name>.bak" (or a free name beside it); false when it could not. */
    bool keepAside();

    /** Copies the file there; false when it could not. */
    bool copyAside();

    juce::File getBackupName (const juce::File& target) const;
    void applyOptions (const CmdLineOptions& options);
    void timerCallback() override;

    juce::File file;
    bool savingBlocked = false;
    bool soundcardPartLoaded = false, keyboardPartLoaded = false, midiPartLoaded = false, otherSettingsLoaded = false;
    bool mayWrite = true;
    juce::File backupFile;
    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};

} // namespace settings
