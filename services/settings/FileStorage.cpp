#include "services/settings/FileStorage.h"

#include "base/vice/TextUtilities.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace settings::file_storage
{

namespace file_storage_detail
{

/** Linux follows at most 40 links in a path. */
constexpr int maxLinks = 40;

/** Closes the descriptor when it goes out of scope. */
class Descriptor
{
public:
    explicit Descriptor (int d) noexcept : fd (d) {}
    ~Descriptor() { closeNow(); }

    bool isOpen() const noexcept { return fd >= 0; }
    int get() const noexcept { return fd; }

    /** False when closing reported an error (a write that failed late). */
    bool closeNow() noexcept
    {
        const auto result = fd >= 0 ? ::close (fd) : 0;
        fd = -1;
        return result == 0;
    }

private:
    int fd;

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

/** The link's target text, or nothing when the path is no link or its target is no UTF-8 text. */
std::optional<juce::String> readLinkTarget (const juce::File& link)
{
    std::vector<char> buffer (PATH_MAX);
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), buffer.data(), buffer.size());

    if (length <= 0 || (std::size_t) length >= buffer.size())
        return std::nullopt;

    return vice::textFromOutside (buffer.data(), (std::size_t) length, vice::InvalidUtf8::refuse);
}

bool isLink (const juce::File& path)
{
    struct stat info;
    return ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

bool writeAll (int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        size -= (std::size_t) written;
    }

    return true;
}

bool syncFolder (const juce::File& folder)
{
    const Descriptor fd (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.isOpen() && ::fsync (fd.get()) == 0;
}

} // namespace file_storage_detail

juce::File resolveLinks (const juce::File& path)
{
    auto current = path;

    for (int i = 0; i < file_storage_detail::maxLinks; ++i)
    {
        if (! file_storage_detail::isLink (current))
            return current;

        const auto target = file_storage_detail::readLinkTarget (current);

        if (! target.has_value())
            return {};

        // A relative target is relative to the link's folder (a target starting with "~" included).
        current = target->startsWithChar ('/') ? juce::File (*target)
                                               : juce::File (current.getParentDirectory().getFullPathName() + "/" + *target);
    }

    return {};
}

ReadResult readAtMost (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& data)
{
    const file_storage_detail::Descriptor fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC));

    if (! fd.isOpen())
        return errno == ENOENT ? ReadResult::missing : ReadResult::failed;

    struct stat info;

    if (::fstat (fd.get(), &info) != 0 || ! S_ISREG (info.st_mode))
        return ReadResult::failed;

    if (info.st_size > maxSize)
        return ReadResult::tooLarge;

    // One byte more than allowed tells a file that grew since it was examined.
    data.setSize ((std::size_t) info.st_size + 1);
    std::size_t total = 0;

    while (total < data.getSize())
    {
        const auto got = ::read (fd.get(), static_cast<char*> (data.getData()) + total, data.getSize() - total);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return ReadResult::failed;

        if (got == 0)
            break;

        total += (std::size_t) got;
    }

    if ((juce::int64) total > maxSize)
        return ReadResult::tooLarge;

    data.setSize (total);
    return ReadResult::read;
}

mode_t getMode (const juce::File& file, mode_t fallback)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : fallback;
}

bool replaceContents (const juce::File& file, const void* data, std::size_t size, mode_t newFileMode)
{
    const auto folder = file.getParentDirectory();

    if (file.getFullPathName().isEmpty() || ! folder.createDirectory())
        return false;

    const auto mode = getMode (file, newFileMode);

    // A short name: the file's own name may already be as long as a name can be.
    auto temporaryPath = (folder.getFullPathName() + "/." + file.getFileName().substring (0, 32) + "-XXXXXX").toStdString();
    file_storage_detail::Descriptor fd (::mkostemp (temporaryPath.data(), O_CLOEXEC));

    if (! fd.isOpen())
        return false;

    const auto written = ::fchmod (fd.get(), mode) == 0
                          && file_storage_detail::writeAll (fd.get(), static_cast<const char*> (data), size)
                          && ::fsync (fd.get()) == 0;

    const auto closed = fd.closeNow();

    if (! written || ! closed || ::rename (temporaryPath.c_str(), file.getFullPathName().toRawUTF8()) != 0)
    {
        ::unlink (temporaryPath.c_str());
        return false;
    }

    // The rename itself lasts only once the folder is on disk; the new contents are complete either way.
    file_storage_detail::syncFolder (folder);
    return true;
}

} // namespace settings::file_storage
