#include "base/vice/ZipReader.h"
#include "base/vice/ThreadRandom.h"

#include "base/vice/TextUtilities.h"
#include "base/vice/ZipHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

namespace vice
{

namespace zip_reader
{
    bool writeWhole (int fd, const char* data, size_t count)
    {
        while (count > 0)
        {
            const auto done = ::write (fd, data, count);

            if (done < 0 && errno == EINTR)
                continue;

            if (done <= 0)
                return false;

            data += done;
            count -= (size_t) done;
        }

        return true;
    }
} // namespace zip_reader

struct ZipReader::Target
{
    juce::File file;
    bool isFolder = false;
};

ZipReader::ZipReader (const juce::String& path, const juce::String& passwordToUse)
    : archivePath (path), password (passwordToUse)
{
    archive = zip_handle::open (archivePath, ZIP_RDONLY, password);
}

ZipReader::~ZipReader()
{
    close();
}

bool ZipReader::close()
{
    return zip_handle::close (archive);
}

bool ZipReader::extractNextEntry (juce::File& extracted)
{
    if (archive == nullptr)
        return false;

    zip_stat_t status;
    zip_stat_init (&status);
    const auto needed = ZIP_STAT_NAME | ZIP_STAT_SIZE;

    if (zip_stat_index (archive, (zip_uint64_t) entryIndex, 0, &status) != 0 || (status.valid & needed) != needed)
        return false;

    const auto index = entryIndex++;
    Target target;

    // An entry name that is no valid UTF-8 names no file that can be written safely.
    const auto entryName = status.name != nullptr
                             ? textFromOutside (status.name, InvalidUtf8::refuse)
                             : std::nullopt;

    if (! entryName.has_value() || ! findTarget (index, *entryName, target))
        return false;

    const auto done = target.isFolder ? extractFolder (target.file)
                                      : extractFile (index, (juce::int64) status.size, target.file);

    if (done)
        extracted = target.file;

    return done;
}

bool ZipReader::findTarget (juce::int64 index, const juce::String& entryName, Target& target)
{
    if (destinationFolder == juce::File() || isSymbolicLinkEntry (index))
        return false;

    // Archives made on Windows may separate folders with backslashes.
    const auto name = entryName.replaceCharacter ('\\', '/');
    target.isFolder = name.endsWithChar ('/');

    // A leading slash (or several) makes no absolute path: the name stays relative to the destination.
    juce::StringArray parts;
    parts.addTokens (name, "/", {});
    parts.removeEmptyStrings();
    parts.removeString (".");

    if (parts.contains (".."))
        return false;

    if (flattensPaths)
        parts.removeRange (0, target.isFolder ? parts.size() : parts.size() - 1);

    if (parts.isEmpty() && ! target.isFolder)
        return false;

    // No existing part of the way may be a link, which could lead anywhere.
    if (! noStepIsALink (parts))
        return false;

    // The parts hold no separator, no "." and no "..": joined, they name a place below the
    // destination. Joined once, as a child file a part at a time would copy the whole path again
    // at every part.
    const auto root = destinationFolder.getFullPathName();
    target.file = parts.isEmpty() ? destinationFolder : juce::File (root + "/" + parts.joinIntoString ("/"));
    return target.file == destinationFolder || target.file.getFullPathName().startsWith (root + "/");
}

bool ZipReader::noStepIsALink (const juce::StringArray& parts)
{
    // The steps the entry before found to be folders need no second look: this reader never turns
    // a folder into anything else.
    int known = 0;

    while (known < juce::jmin (checkedWay.size(), parts.size() - 1) && checkedWay[known] == parts[known])
        ++known;

    checkedWay.removeRange (known, checkedWay.size());
    auto path = destinationFolder.getFullPathName();

    for (int i = 0; i < known; ++i)
        path << "/" << parts[i];

    int current = ::open (path.toRawUTF8(), O_PATH | O_DIRECTORY | O_CLOEXEC);

    // A destination not made yet holds nothing, no link either.
    if (current < 0)
        return errno == ENOENT;

    auto safe = true;

    // Each further step is looked up from the folder of the step before, so a deep way costs one
    // short look-up a step (looked up by its whole path, every step read the whole way again).
    for (int i = known; i < parts.size(); ++i)
    {
        const auto* part = parts[i].toRawUTF8();
        struct stat info;

        // Nothing of that name yet: nothing below it either.
        if (::fstatat (current, part, &info, AT_SYMLINK_NOFOLLOW) != 0)
            break;

        if (S_ISLNK (info.st_mode))
        {
            safe = false;
            break;
        }

        if (! S_ISDIR (info.st_mode) || i == parts.size() - 1)
            break;

        const int next = ::openat (current, part, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close (current);
        current = next;

        if (current < 0)
            return false;

        checkedWay.add (parts[i]);
    }

    ::close (current);
    return safe;
}

bool ZipReader::isSymbolicLinkEntry (juce::int64 index) const
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;

    return zip_file_get_external_attributes (archive, (zip_uint64_t) index, 0, &system, &attributes) == 0
        && system == ZIP_OPSYS_UNIX && S_ISLNK (attributes >> 16);
}

bool ZipReader::extractFolder (const juce::File& folder) const
{
    // An existing folder is kept with its content (a folder entry may follow the entries of its files).
    if (folder.existsAsFile() && ! folder.deleteFile())
        return false;

    return folder.createDirectory().wasOk();
}

bool ZipReader::extractFile (juce::int64 index, juce::int64 size, const juce::File& file)
{
    // A file entry never replaces a folder, nor the content that folder holds.
    if (file.isDirectory() || size > maximumTotalSize - extractedSize)
        return false;

    const auto folder = file.getParentDirectory();

    if (! folder.createDirectory().wasOk() || size > folder.getBytesFreeOnVolume())
        return false;

    // Written beside the target and moved over it only when complete: a broken entry leaves any
    // earlier file of that name as it was. The new file is made exclusively and never through a
    // link, so nothing placed under its name beforehand can take the write elsewhere; the rename
    // replaces a name, never what it points to. The temporary name is short: the target's name
    // with anything added could pass the file system's limit on names even though the target's fits.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto temporary = folder.getChildFile (".unzip-" + juce::String::toHexString (vice::threadRandom().nextInt()) + ".part");
        const auto path = temporary.getFullPathName();
        const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;

            return false;
        }

        const bool written = copyEntry (index, size, [fd] (const char* data, size_t count) { return zip_reader::writeWhole (fd, data, count); });
        const bool closed = ::close (fd) == 0;

        if (written && closed && ::rename (path.toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
            return true;

        ::unlink (path.toRawUTF8());
        return false;
    }

    return false;
}

bool ZipReader::copyEntry (juce::int64 index, juce::int64 size, const std::function<bool (const char*, size_t)>& write)
{
    auto* entry = zip_fopen_index (archive, (zip_uint64_t) index, 0);

    if (entry == nullptr)
        return false;

    // Streamed in small pieces, never allocated at the size the archive declares (which may lie),
    // and never more than it declares.
    constexpr int chunkSize = 65536;
    juce::HeapBlock<char> buffer (chunkSize);
    juce::int64 copied = 0;
    auto ok = true;

    for (;;)
    {
        const auto count = zip_fread (entry, buffer.get(), chunkSize);

        if (count <= 0)
        {
            ok = count == 0;
            break;
        }

        copied += count;

        if (copied > size || ! write (buffer.get(), (size_t) count))
        {
            ok = false;
            break;
        }
    }

    extractedSize += copied;
    return zip_fclose (entry) == 0 && ok && copied == size;
}

juce::String ZipReader::getComment() const
{
    if (archive == nullptr)
        return {};

    int length = 0;
    const auto* comment = zip_get_archive_comment (archive, &length, 0);
    return *textFromOutside (comment, (std::size_t) juce::jmax (0, length), InvalidUtf8::replace);
}

int ZipReader::getNumEntries() const
{
    return archive != nullptr ? (int) juce::jmax ((zip_int64_t) 0, zip_get_num_entries (archive, 0)) : 0;
}

bool ZipReader::getCurrentEntryName (juce::String& name) const
{
    if (archive == nullptr)
        return false;

    const auto* entryName = zip_get_name (archive, (zip_uint64_t) entryIndex, 0);

    if (entryName == nullptr)
        return false;

    name = *textFromOutside (entryName, InvalidUtf8::replace);
    return true;
}

} // namespace vice
