#pragma once

#include <juce_core/juce_core.h>

struct zip;

namespace vice
{

/** Builds a zip archive from files (the pack exporter's writer). The files are read, and the archive
    written, when the writer is closed: the files must stay in place until then.
    Any thread, one at a time. */
class ZipWriter
{
public:
    /** Opens the archive, or creates it when missing. The second text is kept for callers and not
        used. A password lets entries already in the archive be read; new entries are not encrypted. */
    ZipWriter (const juce::String& archivePath, const juce::String& unused, const juce::String& password);
    /** Closes the archive, writing it. */
    ~ZipWriter();

    /** Writes the archive. False when nothing was open or it could not be written (for example a file
        that vanished since it was added); the archive on disk is then left as it was. */
    bool close();

    /** Adds the file as folder/name, replacing an entry of that name; compress false stores it.
        False when the file is no readable file or the entry is refused. */
    bool addFileInFolder (const juce::File& file, const juce::String& folder, bool compress);

    /** Adds the file under its own name, as addFileInFolder. */
    bool addFile (const juce::File& file, bool compress);

private:
    bool addEntry (const juce::File& file, const juce::String& entryName, bool compress);

    zip* archive = nullptr;
    juce::String archivePath, password;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZipWriter)
};

} // namespace vice
