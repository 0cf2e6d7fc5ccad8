#pragma once

#include "base/core/MediaKinds.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace samples
{

/** The entries of one folder of the computer, or the computer's drives, for the skin's file lists:
    folders first, then the files that match a wildcard filter, each with its values ("filePath",
    "fileName", "isFolder", ...). The folder is a text that may hold {{APP_...}} placeholders. The
    view does not watch its folder: it lists it again only when told. Entries whose names are no
    valid UTF-8 are left out (no text can name them). Message thread. */
class FilesView
{
public:
    class Listener
    {
    public:
        virtual void filesViewChanged() = 0;

    protected:
        ~Listener() = default;
    };

    /** The folder text that lists the drives. */
    static constexpr const char* computerDrives = "%THIS_PC%";

    FilesView() = default;

    /** A new listener is told at once. */
    void addListener (Listener*);
    void removeListener (Listener*);

    void setup (const juce::String& folderText, const juce::String& filter, const juce::String& sortColumn,
                bool ascending, bool showHiddenFiles);
    void setDirectory (const juce::String& text, bool refreshNow);
    /** Wildcards separated by ";" (or ","); without one no file is listed, only folders. */
    void setFilter (const juce::String& filter, bool refreshNow);
    /** Kept only: the entries stay in the order of the folder's listing. */
    void setSortColumn (const juce::String& column, bool ascending, bool refreshNow);
    /** Lists the folder again; with notify the listeners are told. */
    void refresh (bool recount, bool notify);

    int getNumFiles() const noexcept { return numFiles; }
    /** The key's value of an entry; empty for rows beyond the entries and for unknown keys. */
    juce::String getValue (int row, const juce::String& key);
    juce::String getFilePath (int row) { return getValue (row, "filePath"); }
    juce::String getDirectoryText() const { return directoryText; }
    juce::String getFilter() const { return filter; }
    bool getShowHiddenFiles() const noexcept { return showHiddenFiles; }
    /** Whether the folder is there but could not be listed at the last refresh (the user may not
        read it): it then has no entries, and its list says why. */
    bool isFolderUnreadable() const noexcept { return folderUnreadable; }

    /** Folders are always open to this program but under a sandboxed product's restrictions. */
    bool hasFolderAccess() const;
    void requestFolderAccess (bool refreshNow);

    static bool isApplicationFunction (const juce::String& key);
    static bool resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values);

    /** Whether a file name's extension (any case) is of the kind in the program's table of media
        kinds; a name without extension is of every kind. */
    static bool isOfKind (const juce::File& file, core::MediaKind kind);

private:
    std::vector<juce::File> listEntries() const;
    juce::String computeValue (const juce::File& entry, const juce::String& key) const;
    void callListeners();

    std::vector<Listener*> listeners;
    juce::String directoryText, filter, sortColumn;
    bool ascending = true;
    bool showHiddenFiles = false;
    bool accessGranted = false;
    bool folderUnreadable = false;
    int numFiles = 0;
    /** The entries as listed at the last refresh: values of one listing never mix with another's. */
    std::vector<juce::File> entries;
    std::map<std::pair<int, juce::String>, juce::String> cache;

    JUCE_DECLARE_NON_COPYABLE (FilesView)
};

} // namespace samples
