/*
 * Moves setting values between the manager, a property set in memory and an XML file. Construction
 * reads the file and lays the command-line options over it; load then hands the properties to the
 * settings part by part. A change starts a timer whose callback copies the values back into the
 * properties, while the disk is touched by save and the destructor. Two flags steer this:
 * savingBlocked holds copies back until all four parts are loaded, and mayWrite turns false for
 * good once an unusable file could not be kept aside.
 */
#include "services/settings/SettingsFile.h"
#include "base/vice/XmlFromOutside.h"

#include "base/vice/FileUtilities.h"
#include "base/vice/TextUtilities.h"
#include "services/settings/FileStorage.h"

namespace settings
{

namespace settings_file_detail
{

constexpr int saveDelayMs = 1000;
const juce::Identifier fileTag ("PROPERTIES"), valueTag ("VALUE"), nameAttribute ("name"), valueAttribute ("val");

juce::String describe (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}

} // namespace settings_file_detail

juce::PropertiesFile::Options SettingsFile::createOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.ignoreCaseOfKeyNames = false;
    options.commonToAllUsers = false;
    options.processLock = nullptr;

    // This class decides when the file is written, and writes it itself.
    options.millisecondsBeforeSaving = -1;
    options.doNotSave = true;
    return options;
}

SettingsFile::SettingsFile (const CmdLineOptions& options, const juce::File& settingsFile)
    : file (settingsFile),
      properties (std::make_unique<juce::PropertiesFile> (juce::File(), createOptions()))
{
    read();
    applyOptions (options);
}

SettingsFile::SettingsFile (const CmdLineOptions& options, const juce::String& applicationName,
                            const juce::String& folderName, const juce::String& suffix,
                            const juce::File& applicationDataFolder)
    : SettingsFile (options, applicationDataFolder.getChildFile (folderName).getChildFile (applicationName + "." + suffix))
{
}

SettingsFile::SettingsFile()
    : properties (std::make_unique<juce::PropertiesFile> (juce::File(), createOptions()))
{
}

SettingsFile::~SettingsFile()
{
    // Values set from other threads, and a copy still waiting for its delay, would be lost otherwise.
    if (! savingBlocked)
    {
        // Goes before the timer check: a queued value whose change reaches settingChanged starts
        // the timer, and a running timer is what makes the copy below happen.
        applyQueuedValues();

        if (isTimerRunning())
            saveAll (*properties);
    }

    stopTimer();

    // Values that the timer copied earlier are still marked as unsaved, so they are written here
    // even when no copy was due just now.
    if (mayWrite && properties->needsToBeSaved())
        write();

    // JUCE's PropertiesFile saves itself on destruction when it is marked as changed; clearing the
    // mark leaves it nothing to do, also after a failed write.
    properties->setNeedsToBeSaved (false);
}

void SettingsFile::read()
{
    using file_storage::ReadResult;

    juce::MemoryBlock data;
    const auto target = file_storage::resolveLinks (file);
    // An empty path from resolveLinks counts as a failed read and not as a missing file, so the
    // file is handled by keepAside below.
    const auto result = target != juce::File() ? file_storage::readAtMost (target, maxFileSize, data) : ReadResult::failed;

    // A missing file is a normal first start: nothing is kept aside or logged, and writing stays
    // allowed.
    if (result == ReadResult::missing || (result == ReadResult::read && readProperties (data)))
        return;

    const auto keptAside = keepAside();
    juce::Logger::writeToLog ("The settings file " + settings_file_detail::describe (file)
                              + (result == ReadResult::tooLarge ? " is too large" : " cannot be read")
                              + ": the settings start from their defaults, "
                              + (keptAside ? "and the file is kept in " + settings_file_detail::describe (backupFile) + "."
                                           : "and the file, which cannot be moved aside, is never written."));
}

// Both refusals come before the first value is stored, so a false result leaves the properties as
// they were.
bool SettingsFile::readProperties (const juce::MemoryBlock& data)
{
    using namespace settings_file_detail;

    // JUCE's strings must hold valid UTF-8; JUCE's binary properties files are refused as no XML.
    if (! vice::isStrictlyValidUtf8 (data.getData(), data.getSize()))
        return false;

    const auto xml = vice::parseXmlFromOutside (vice::stringFromUtf8 (static_cast<const char*> (data.getData()), data.getSize()));

    if (xml == nullptr || ! xml->hasTagName (fileTag.toString()))
        return false;

    for (const auto* element : xml->getChildWithTagNameIterator (valueTag.toString()))
    {
        const auto name = element->getStringAttribute (nameAttribute);

        if (name.isEmpty())
            continue;

        // Earlier versions stored a text that was XML as the child element.
        const auto* child = element->getFirstChildElement();
        // Written straight into the string pairs, past PropertySet::setValue, so that reading a
        // file does not mark the properties as changed and cause a write on destruction.
        properties->getAllProperties().set (name, child != nullptr
                                                      ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                      : element->getStringAttribute (valueAttribute));
    }

    return true;
}

bool SettingsFile::write()
{
    using namespace settings_file_detail;

    const auto target = file_storage::resolveLinks (file);

    if (target == juce::File())
        return false;

    juce::XmlElement document (fileTag);
    const auto& all = properties->getAllProperties();

    // Always an attribute: JUCE would store a text that parses as XML as an element, losing what follows it.
    for (int i = 0; i < all.size(); ++i)
    {
        auto* element = document.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, all.getAllKeys()[i]);
        element->setAttribute (valueAttribute, all.getAllValues()[i]);
    }

    const auto text = document.toString();

    // The length is in bytes without the terminating null, not in characters: a text of one "é"
    // has 1 character but 2 bytes.
    if (! file_storage::replaceContents (target, text.toRawUTF8(), text.getNumBytesAsUTF8()))
    {
        juce::Logger::writeToLog ("The settings file " + describe (file) + " could not be written.");
        return false;
    }

    // Cleared after success alone: when the write fails, the mark stays and the destructor tries
    // again.
    properties->setNeedsToBeSaved (false);
    return true;
}

juce::File SettingsFile::getBackupName (const juce::File& target) const
{
    // For "app.settings" this is "app.settings.bak"; when that name is taken, JUCE adds a number
    // to it, so an earlier backup stays.
    return target.getSiblingFile (target.getFileName() + ".bak").getNonexistentSibling (false);
}

bool SettingsFile::keepAside()
{
    // A link stays: the file it leads to is the one moved, and the next save writes a new one there.
    const auto target = file_storage::resolveLinks (file);
    const auto backup = getBackupName (target);

    // The file stays under its own name when it cannot be moved aside: then nothing overwrites it.
    if (target != juce::File() && target.moveFileTo (backup))
        backupFile = backup;
    else
        mayWrite = false;

    return mayWrite;
}

// Unlike keepAside, this leaves the original in place, since its other values were readable; a
// later write replaces it. A failed copy turns writing off, which keeps the user's text on disk.
bool SettingsFile::copyAside()
{
    const auto target = file_storage::resolveLinks (file);
    const auto backup = getBackupName (target);
    juce::MemoryBlock data;

    // The copy may hold tokens as the file does: it gets the file's permission bits.
    if (target != juce::File()
         && file_storage::readAtMost (target, maxFileSize, data) == file_storage::ReadResult::read
         && file_storage::replaceContents (backup, data.getData(), data.getSize(), file_storage::getMode (target, 0600)))
        backupFile = backup;
    else
        mayWrite = false;

    return mayWrite;
}

void SettingsFile::storedValueRejected (const juce::String& key)
{
    // One backup is enough: it holds the whole file, so a second rejected value finds backupFile
    // set and returns. Nor is there anything to protect when writing is off or there is no file.
    if (backupFile != juce::File() || ! mayWrite || file == juce::File())
        return;

    if (copyAside())
        juce::Logger::writeToLog ("The settings file " + settings_file_detail::describe (file) + " is kept in "
                                  + settings_file_detail::describe (backupFile) + " as its value of \"" + key
                                  + "\" will be replaced.");
    else
        juce::Logger::writeToLog ("The settings file " + settings_file_detail::describe (file)
                                  + " cannot be copied aside: it will not be written.");
}

// An option that differs from the stored text marks the properties as changed, so it can reach the
// file on destruction without a call of save. Keys the file does not hold are left alone.
void SettingsFile::applyOptions (const CmdLineOptions& options)
{
    const auto keys = properties->getAllProperties().getAllKeys();

    for (const auto& key : keys)
        if (options.containsKey (key))
            properties->setValue (key, options.getValue (key));
}

void SettingsFile::load (bool soundcardPart, bool controllerParts)
{
    // Settings report changes while they load; with this set, settingChanged starts no timer for
    // them and save refuses.
    savingBlocked = true;

    if (soundcardPart)
    {
        // loadGroup passes over a name that no group has, and the part still counts as loaded, so
        // an application without that group can save.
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

    // The remaining settings need a call of their own with both arguments false; load (true, true)
    // does not include them.
    if (! soundcardPart && ! controllerParts)
    {
        loadSettings (*properties);
        otherSettingsLoaded = true;
    }

    // saveAll stores all groups and saved settings, so running it early would put defaults over
    // the stored values of a part not yet loaded. After load (true, false) and load (false, true)
    // saving is still blocked; load (false, false) then opens it.
    savingBlocked = ! (soundcardPartLoaded && keyboardPartLoaded && midiPartLoaded && otherSettingsLoaded);
}

bool SettingsFile::save()
{
    if (savingBlocked || ! mayWrite)
        return false;

    applyQueuedValues();
    saveAll (*properties);
    // Stopped after the queued values are applied, as their changes may have started the timer;
    // the copy just made already holds them.
    stopTimer();
    return write();
}

bool SettingsFile::fileExists() const
{
    return file != juce::File() && vice::pathExists (file.getFullPathName(), true);
}

void SettingsFile::settingChanged()
{
    // Starting a running timer begins its wait again: changes at 0 ms and 600 ms lead to one copy
    // at about 1600 ms.
    if (! savingBlocked)
        startTimer (settings_file_detail::saveDelayMs);
}

void SettingsFile::timerCallback()
{
    // Reached when a load blocked saving after a change had started the timer. Waiting another
    // round keeps that change from being dropped.
    if (savingBlocked)
    {
        startTimer (settings_file_detail::saveDelayMs);
        return;
    }

    saveAll (*properties);
    // JUCE timers repeat until stopped; without this the values would be copied again every
    // second.
    stopTimer();
}

} // namespace settings
