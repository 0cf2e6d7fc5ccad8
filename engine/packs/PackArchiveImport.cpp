// Pack archives into the library (a member of ImportContext).

#include "engine/packs/ImportContext.h"

#include "base/vice/ZipReader.h"
#include "engine/packs/PackArchiveCheck.h"
#include "samples/LibraryEnvironment.h"

namespace marlowfen_engine
{

namespace pack_archive_import
{
/** Names with control characters, absolute names (a root or a drive) and names with an empty part
    ("a//b") are refused here; a folder's entry ends with its separator. The reader itself refuses
    "..", links, invalid UTF-8 and anything that would land outside its folder. */
bool isRefusedName (const juce::String& name)
{
    if (name.startsWithChar ('/') || name.startsWithChar ('\\') || (name.length() >= 2 && name[1] == ':'))
        return true;

    if (name.replaceCharacter ('\\', '/').contains ("//"))
        return true;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;

    return false;
}

/** Removes what an interrupted extraction wrote: its files, and its folder when it made it. */
void removeExtracted (const juce::Array<juce::File>& written, const juce::File& destination, bool madeDestination)
{
    if (madeDestination)
    {
        destination.deleteRecursively (false);
        return;
    }

    for (const auto& file : written)
        if (file.existsAsFile())
            file.deleteFile();
}
} // namespace pack_archive_import

bool ImportContext::unarchive (const juce::File& archive)
{
    using namespace pack_archive_import;
    setImportState (juce::translate ("Unarchiving ") + archive.getFileNameWithoutExtension());

    const auto samplesFolder = samples::getSamplesFolder();
    const auto name = archive.getFileNameWithoutExtension();

    if (! isPlainFileName (name) || name.startsWithChar ('_'))
        return false;

    const auto destination = samplesFolder.getChildFile (name);
    const bool madeDestination = ! destination.exists();

    if (! destination.createDirectory().wasOk() || ! destination.isAChildOf (samplesFolder))
        return false;

    const auto check = PackArchiveCheck::inspect (archive);
    bool stopped = false;

    if (check.isAcceptable())
    {
        vice::ZipReader reader (archive.getFullPathName(), archivePassword);
        reader.setDestinationFolder (destination);
        reader.setMaximumTotalSize (check.totalBytes);
        juce::Array<juce::File> written;
        juce::String entryName;
        juce::File extracted;

        while (reader.getCurrentEntryName (entryName) && ! isRefusedName (entryName))
        {
            if ((stopped = shouldStop()))
                break;

            if (! reader.extractNextEntry (extracted))
                break;

            written.add (extracted);
        }

        stopped = stopped || shouldStop();

        if (stopped)
            removeExtracted (written, destination, madeDestination);
    }

    if (stopped)
        return false;

    skipPaths.add (destination.getChildFile ("artworks").getFullPathName());
    skipPaths.add (destination.getChildFile (archive.getFileName()).getChildFile ("artworks").getFullPathName());
    const auto result = importDirectory (destination);

    if (deleteArchiveAfterImport)
        archive.deleteFile();

    return result;
}

} // namespace marlowfen_engine
