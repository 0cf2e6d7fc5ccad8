#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace settings
{

class SettingsManager;

/** The list of recently opened sessions, most recent first, at most 8, stored as full paths one per
    line under "recentCollections". Made by the settings manager, which loads and saves it. */
class RecentlyOpenedSessionsSettings
{
public:
    explicit RecentlyOpenedSessionsSettings (SettingsManager& notifyTarget);

    /** Puts the file first (moving it when listed) and asks for a delayed save. A path holding a line
        break is not listed. */
    void addFile (const juce::File& file);

    /** Drops every entry equal to the file; the others keep their order. */
    void removeFile (const juce::File& file);

    /** 0 is the most recent; a file without path out of range. */
    juce::File getFile (int index) const;
    juce::File getMostRecentFile() const { return getFile (0); }
    const juce::RecentlyOpenedFilesList& getList() const noexcept { return list; }

    /** Lines that are not full paths are dropped. */
    void load (const juce::PropertySet& set);
    void save (juce::PropertySet& set) const;
    void saveDefaults (juce::PropertySet& set) const;

private:
    juce::RecentlyOpenedFilesList list;
    SettingsManager& notifyTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecentlyOpenedSessionsSettings)
};

} // namespace settings
