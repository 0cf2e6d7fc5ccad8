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
    disk on an explicit save and when this object is destroyed.

    Writing never loses the previous file: the new text goes to a temporary file that then replaces it
    in one rename. A file that exists but cannot be read (no properties XML, or not UTF-8 text) is
    moved aside to "<name>.bak" before anything is written. Message thread only. */
class SettingsFile : public SettingsManager,
                     public juce::Timer
{
public:
    /** On that file; its values are read at once, then replaced by the options of the keys it holds. */
    SettingsFile (const CmdLineOptions& options, const juce::File& file);

    /** The file "<applicationName>.<suffix>" in the folder folderName of the application-data folder
        (the user's one unless another is given). */
    SettingsFile (const CmdLineOptions& options, const juce::String& applicationName, const juce::String& folderName,
                  const juce::String& suffix,
                  const juce::File& applicationDataFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    /** Properties without a file: nothing is ever written. */
    SettingsFile();

    /** Writes unwritten properties to disk. */
    ~SettingsFile() override;

    /** With neither part: every saved setting (and the recent sessions list). With the sound card part:
        the "Soundcard" group; with the controller parts: the "Keyboard" and "Midi" groups. Saving is
        blocked from the first load until all of them have been loaded. */
    void load (bool soundcardPart, bool controllerParts);

    /** Copies every value into the properties and writes them to disk; false when saving is blocked
        or the file could not be written. */
    bool save();

    /** Whether the file exists on disk (at start-up: whether this is the first launch). */
    bool fileExists() const;

    juce::PropertiesFile& getPropertiesFile() noexcept { return *properties; }
    bool isSoundcardPartLoaded() const noexcept { return soundcardPartLoaded; }

    /** Where an unreadable file was moved; empty when none was. */
    const juce::File& getBackupFile() const noexcept { return backupFile; }

    /** Schedules the delayed copy (1000 ms after the last change). */
    void settingChanged() override;

private:
    static juce::PropertiesFile::Options createOptions();

    /** Moves the file to "<name>.bak" (or a free name beside it); false when it could not. */
    bool keepAside (const juce::File& file);
    void applyOptions (const CmdLineOptions& options);
    void timerCallback() override;

    bool savingBlocked = false;
    bool soundcardPartLoaded = false, keyboardPartLoaded = false, midiPartLoaded = false, otherSettingsLoaded = false;
    bool mayWrite = true;
    juce::File backupFile;
    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};

} // namespace settings
