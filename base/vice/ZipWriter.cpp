/*
 * Queues files for a zip archive that libzip writes only in close(), so they must stay in place
 * until then. The destructor also closes but drops the result: only an explicit close() tells
 * whether writing succeeded.
 */
#include "base/vice/ZipWriter.h"

#include "base/vice/ZipHandle.h"

#include <zip.h>

namespace vice
{

ZipWriter::ZipWriter (const juce::String& path, const juce::String&, const juce::String& passwordToUse)
    : archivePath (path), password (passwordToUse)
{
    // ZIP_CREATE without ZIP_TRUNCATE keeps the entries of an existing archive.
    archive = zip_handle::open (archivePath, ZIP_CREATE, password);
}

ZipWriter::~ZipWriter()
{
    close();
}

bool ZipWriter::close()
{
    return zip_handle::close (archive);
}

bool ZipWriter::addFileInFolder (const juce::File& file, const juce::String& folder, bool compress)
{
    return addEntry (file, folder.isEmpty() ? file.getFileName() : folder + "/" + file.getFileName(), compress);
}

bool ZipWriter::addFile (const juce::File& file, bool compress)
{
    return addEntry (file, file.getFileName(), compress);
}

bool ZipWriter::addEntry (const juce::File& file, const juce::String& entryName, bool compress)
{
    if (archive == nullptr || ! file.existsAsFile())
        return false;

    // The source reads the file when the archive is closed; libzip owns it once the entry is added.
    auto* source = zip_source_file (archive, file.getFullPathName().toRawUTF8(), 0, 0);

    if (source == nullptr)
        return false;

    // An entry of the same name is replaced: addFile on a/x.txt and then b/x.txt leaves one x.txt,
    // from b.
    const auto index = zip_file_add (archive, entryName.toRawUTF8(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);

    if (index < 0)
    {
        // libzip takes over the source only when the add succeeds.
        zip_source_free (source);
        return false;
    }

    return compress || zip_set_file_compression (archive, (zip_uint64_t) index, ZIP_CM_STORE, 0) == 0;
}

} // namespace vice
