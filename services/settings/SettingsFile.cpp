#include "services/settings/SettingsFile.h"

#include "base/vice/FileUtilities.h"
#include "base/vice/TextUtilities.h"

namespace settings
{

namespace settings_file_detail
{

constexpr int saveDelayMs = 1000;

/** True for a missing file too. */
bool isUtf8Text (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return true;

    return vice::isStrictlyValidUtf8 (data.getData(), data.getSize());
}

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
{
    // JUCE's strings must hold valid UTF-8: a file that is not is kept aside before JUCE reads it.
    const auto readable = settings_file_detail::isUtf8Text (file) || keepAside (file);
    properties = std::make_unique<juce::PropertiesFile> (readable ? file : juce::File(), createOptions());

    if (file.exists() && ! properties->isValidFile())
        keepAside (file);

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

bool SettingsFile::keepAside (const juce::File& file)
{
    const auto backup = file.getSiblingFile (file.getFileName() + ".bak").getNonexistentSibling (false);

    // The file stays under its own name when it cannot be moved aside: then nothing overwrites it.
    if (file.moveFileTo (backup))
        backupFile = backup;
    else
        mayWrite = false;

    return mayWrite;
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
