/*
 * Creates files and a per-user temp folder with owner-only modes, and locks a file between
 * processes. Whether a name is free is decided inside the one open call, which leaves no gap
 * between checking and creating.
 */
#include "video/media/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace video
{
namespace exclusive_file
{

bool create (const juce::File& file)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}

juce::File createBeside (const juce::File& beside, const juce::String& suffix)
{
    const auto folder = beside.getParentDirectory();
    const auto name = beside.getFileNameWithoutExtension();
    const auto extension = beside.getFileExtension();
    // For clip.mov and the suffix "-rec" this tries clip-rec.mov, clip-rec2.mov and so on up to
    // clip-rec100.mov.
    for (int attempt = 1; attempt <= 100; ++attempt)
    {
        const auto candidate = folder.getChildFile (name + suffix + (attempt > 1 ? juce::String (attempt) : juce::String()) + extension);
        if (create (candidate))
            return candidate;
    }
    return {};
}

juce::File privateTempFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("calderwave-" + juce::String ((int) ::getuid()));
    const auto path = folder.getFullPathName().toRawUTF8();
    ::mkdir (path, 0700);
    struct stat status {};
    // An existing folder makes mkdir fail, so this check alone decides. lstat does not follow a
    // link, which therefore fails S_ISDIR.
    if (::lstat (path, &status) != 0 || ! S_ISDIR (status.st_mode) || status.st_uid != ::getuid()
        || (status.st_mode & 0777) != 0700)
        return {};
    return folder;
}

Lock::Lock (const juce::File& file)
    : descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600))
{
    // LOCK_NB makes flock fail at once instead of waiting for the other holder.
    if (descriptor >= 0 && ::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (descriptor);
        descriptor = -1;
    }
}

Lock::~Lock()
{
    if (descriptor >= 0)
        ::close (descriptor); // the lock goes with its only descriptor
}

} // namespace exclusive_file
} // namespace video
