#include "services/settings/SettingsFile.h"

#include "base/vice/FileUtilities.h"

namespace settings
{

namespace settings_file_detail
{

constexpr int saveDelayMs = 1000;

} // namespace settings_file_detail

juce::PropertiesFile::Options SettingsFile::createOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.ignoreCaseOfKeyNames = false;
    options.commonToAllUsers = false;
    options.processLock = nullptr;

    // This class decides when the file is written.
    options.millisecondsBeforeSaving = -1;
    return options;
}

SettingsFile::SettingsFile (const CmdLineOptions& options, const juce::File& file)
    : properties (std::make_unique<juce::PropertiesFile> (file, createOptions()))
{
    keepUnreadableFileAside();
    applyOptions (options);
}

SettingsFile::SettingsFile (const CmdLineOptions& options, const juce::String& applicationName,
                            const juce::String& folderName, const juce::String& suffix,
                            const juce::File& applicationDataFolder)
    : SettingsFile (options, applicationDataFolder.getChildFile (folderName).getChildFile (applicationName + "." + suffix))
{
}

SettingsFile::SettingsFile()
    : properties (std::make_unique<juce::PropertiesFile> (juce::File(), juce::PropertiesFile::Options()))
{
}

SettingsFile::~SettingsFile()
{
    stopTimer();

    if (mayWrite)
        properties->saveIfNeeded();
    else
        properties->setNeedsToBeSaved (false);
}

void SettingsFile::keepUnreadableFileAside()
{
    const auto file = properties->getFile();

    if (properties->isValidFile() || ! file.exists())
        return;

    const auto backup = file.getSiblingFile (file.getFileName() + ".bak").getNonexistentSibling (false);

    // The file is kept, under its own name, when it cannot be moved aside: then nothing overwrites it.
    if (file.moveFileTo (backup))
        backupFile = backup;
    else
        mayWrite = false;
}

void SettingsFile::applyOptions (const CmdLineOptions& options)
{
    const auto keys = properties->getAllProperties().getAllKeys();

    for (const auto& key : keys)
        if (options.containsKey (key))
            properties->setValue (key, options.getValue (key));
}

void SettingsFile::load (bool soundcardPart, bool controllerParts)
{
    savingBlocked = true;

    if (soundcardPart)
    {
        loadGroup ("Soundcard", *properties);
        soundcardPartLoaded = true;
    }

    if (controllerParts)
    {
        loadGroup ("Keyboard", *properties);
        keyboardPartLoaded = true;
        loadGroup ("Midi", *properties);
        midiPartLoaded = true;
    }

    if (! soundcardPart && ! controllerParts)
    {
        loadSettings (*properties);
        otherSettingsLoaded = true;
    }

    savingBlocked = ! (soundcardPartLoaded && keyboardPartLoaded && midiPartLoaded && otherSettingsLoaded);
}

bool SettingsFile::save()
{
    if (savingBlocked || ! mayWrite)
        return false;

    saveAll (*properties);
    stopTimer();
    return properties->save();
}

bool SettingsFile::fileExists() const
{
    return vice::pathExists (properties->getFile().getFullPathName(), true);
}

void SettingsFile::settingChanged()
{
    if (! savingBlocked)
        startTimer (settings_file_detail::saveDelayMs);
}

void SettingsFile::timerCallback()
{
    if (savingBlocked)
    {
        startTimer (settings_file_detail::saveDelayMs);
        return;
    }

    saveAll (*properties);
    stopTimer();
}

} // namespace settings
