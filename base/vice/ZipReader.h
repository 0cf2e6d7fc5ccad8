#pragma once

#include <juce_core/juce_core.h>

#include <functional>

struct zip;

namespace vice
{

/** Extracts the entries of a zip archive into a folder, one by one (the pack importer's reader).
    Archives come from outside: no entry is ever written outside the destination folder, an
    extraction never empties an existing folder, and entries are streamed to disk.
    Any thread, one at a time. */
class ZipReader
{
public:
    /** Opens the archive; a failed open leaves the reader closed, and every extraction fails. */
    ZipReader (const juce::String& archivePath, const juce::String& password);
    ~ZipReader();

    /** True when an open archive was closed without an error. */
    bool close();

    void setDestinationFolder (const juce::File& folder) { destinationFolder = folder; checkedWay.clear(); }
    /** Extract every entry straight into the destination folder, dropping the folders of its name. */
    void setFlattensPaths (bool shouldFlatten)           { flattensPaths = shouldFlatten; }
    /** Extraction fails once the entries would exceed this many bytes in all. */
    void setMaximumTotalSize (juce::int64 bytes)         { maximumTotalSize = bytes; }

    bool hasPassword() const { return password.isNotEmpty(); }

    /** Extracts the next entry; sets extracted to the file or folder written. False when there is no
        further entry or this one cannot be extracted safely: callers stop at the first false. */
    bool extractNextEntry (juce::File& extracted);

    /** The archive's comment, to be shown: malformed UTF-8 shows as U+FFFD. */
    juce::String getComment() const;
    int getNumEntries() const;
    /** The name of the entry that extractNextEntry would extract next, to be shown: malformed UTF-8
        shows as U+FFFD (extractNextEntry refuses such a name). */
    bool getCurrentEntryName (juce::String& name) const;

    static constexpr juce::int64 defaultMaximumTotalSize = (juce::int64) 64 << 30;

private:
    struct Target;

    bool findTarget (juce::int64 index, const juce::String& entryName, Target& target);
    /** False when an existing step of the way below the destination is a link. */
    bool noStepIsALink (const juce::StringArray& parts);
    bool isSymbolicLinkEntry (juce::int64 index) const;
    bool extractFolder (const juce::File& folder) const;
    bool extractFile (juce::int64 index, juce::int64 size, const juce::File& file);
    bool copyEntry (juce::int64 index, juce::int64 size, const std::function<bool (const char*, size_t)>& write);

    zip* archive = nullptr;
    juce::int64 entryIndex = 0;
    juce::String archivePath, password;
    bool flattensPaths = false;
    juce::File destinationFolder;
    /** The steps below the destination that the last check found to be folders, in order. */
    juce::StringArray checkedWay;
    juce::int64 maximumTotalSize = defaultMaximumTotalSize, extractedSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZipReader)
};

} // namespace vice
