/*
 * Turns inotify records into listener calls on one background thread. The thread sleeps in poll on
 * two descriptors: the inotify queue, and an eventfd that the destructor writes to wake it.
 * Inotify input is drained into a batch, which is then dispatched in order. The table lock guards
 * the watches and is not held during a listener call; the dispatch lock is held for the whole
 * batch, so a removal can wait until the batch is over.
 */
#include "base/core/FileWatcher.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace core
{

namespace file_watcher
{

// Only finished writes count as changes, so a listener never reloads a half-written file.
constexpr std::uint32_t watchMask = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO;

// A copy of one kernel record, since the next read overwrites the buffer. A rename's second half
// is marked consumed once the first half has reported both.
struct RawEvent
{
    int descriptor;
    std::uint32_t mask;
    std::uint32_t cookie;
    std::string name;
    bool consumed = false;
};

int errorFor (int error)
{
    switch (error)
    {
        case ENOENT:
        case ENOTDIR: return FileWatcher::notFound;
        case EACCES:  return FileWatcher::notReadable;
        default:      return FileWatcher::unspecified;
    }
}

} // namespace file_watcher

struct FileWatcher::Event
{
    int descriptor;
    Listener::Action action;
    std::string name;
    std::string oldName;
};

// A descriptor that could not be opened stays negative, which addWatch and watch check for. The
// inotify one is non-blocking because the drain loop reads until nothing is left.
FileWatcher::FileWatcher()
    : inotifyFd (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)),
      wakeFd (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

FileWatcher::~FileWatcher()
{
    shouldStop = true;

    if (thread.joinable())
    {
        // The stop flag is already set, so the thread finds it once this write ends its poll. The
        // descriptors stay open until after the join because the thread still uses them.
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write (wakeFd, &one, sizeof (one));
        thread.join();
    }

    if (inotifyFd >= 0) ::close (inotifyFd);
    if (wakeFd >= 0)    ::close (wakeFd);
}

int FileWatcher::addWatch (const std::string& directory, Listener* listener)
{
    if (inotifyFd < 0 || listener == nullptr)
        return unspecified;

    // Held from the kernel call to the insertion: an event arriving in between waits in dispatch
    // for the table instead of finding no watch and being dropped.
    const std::lock_guard<std::mutex> lock (tableLock);
    const auto descriptor = inotify_add_watch (inotifyFd, directory.c_str(), file_watcher::watchMask | IN_ONLYDIR);

    if (descriptor < 0)
        return file_watcher::errorFor (errno);

    // The kernel hands back the same descriptor for a folder it already watches, even under
    // another path.
    for (const auto& [id, existing] : watches)
        if (existing.descriptor == descriptor)
            return alreadyWatched;

    const auto id = nextWatchId++;
    watches.emplace (id, Watch { descriptor, directory, listener });
    return id;
}

void FileWatcher::removeWatch (int watchId)
{
    {
        const std::lock_guard<std::mutex> lock (tableLock);
        const auto found = watches.find (watchId);

        if (found == watches.end())
            return;

        inotify_rm_watch (inotifyFd, found->second.descriptor);
        watches.erase (found);
    }

    // A batch being dispatched may be inside this listener right now: wait for it to end, so the
    // caller may delete the listener. The watcher's own thread is that batch, so it must not wait.
    if (std::this_thread::get_id() != watcherThreadId.load())
    {
        const std::lock_guard<std::mutex> wait (dispatchLock);
    }
}

void FileWatcher::watch()
{
    if (inotifyFd < 0 || wakeFd < 0)
        return;

    std::call_once (started, [this]
    {
        thread = std::thread ([this] { run(); });
        pthread_setname_np (thread.native_handle(), "FileWatcher");
    });
}

void FileWatcher::run()
{
    // Stored before the first dispatch, so that a listener calling removeWatch is recognised and
    // does not wait for its own batch.
    watcherThreadId = std::this_thread::get_id();
    pollfd fds[2] = { { inotifyFd, POLLIN, 0 }, { wakeFd, POLLIN, 0 } };

    while (! shouldStop)
    {
        if (::poll (fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;

            return;
        }

        if ((fds[0].revents & POLLIN) != 0)
            readAndDispatch();
    }
}

void FileWatcher::readAndDispatch()
{
    alignas (inotify_event) char buffer[16 * (sizeof (inotify_event) + NAME_MAX + 1)];
    std::vector<file_watcher::RawEvent> raw;

    for (;;)
    {
        const auto length = ::read (inotifyFd, buffer, sizeof (buffer));

        if (length <= 0)
            break;

        for (ssize_t offset = 0; offset < length;)
        {
            const auto* e = reinterpret_cast<const inotify_event*> (buffer + offset);
            // Names are padded with zeros that len counts: a len of 16 moves the offset by 32,
            // while the string stops at the first zero.
            raw.push_back ({ e->wd, e->mask, e->cookie, e->len > 0 ? std::string (e->name) : std::string() });
            offset += (ssize_t) (sizeof (inotify_event) + e->len);
        }
    }

    const std::lock_guard<std::mutex> lock (dispatchLock);

    for (size_t i = 0; i < raw.size(); ++i)
    {
        auto& event = raw[i];

        if ((event.mask & IN_IGNORED) != 0)
            forgetDescriptor (event.descriptor);
        else if ((event.mask & IN_CREATE) != 0)
            dispatch ({ event.descriptor, Listener::Action::added, event.name, {} });
        else if ((event.mask & IN_DELETE) != 0)
            dispatch ({ event.descriptor, Listener::Action::deleted, event.name, {} });
        else if ((event.mask & IN_CLOSE_WRITE) != 0)
            dispatch ({ event.descriptor, Listener::Action::modified, event.name, {} });
        else if ((event.mask & IN_MOVED_TO) != 0 && ! event.consumed)
            dispatch ({ event.descriptor, Listener::Action::added, event.name, {} });
        else if ((event.mask & IN_MOVED_FROM) != 0)
        {
            // A rename inside one folder is one move; out of it (or to another folder) it is a deletion
            // here, and the other folder's half of the pair reports the addition.
            file_watcher::RawEvent* partner = nullptr;

            // The cookie ties the halves: a.fs renamed to b.fs becomes one move with b.fs as the
            // name and a.fs as the old name. A partner that is not in this batch is not found, so
            // the rename is reported as a deletion and later an addition.
            for (size_t j = i + 1; j < raw.size() && partner == nullptr; ++j)
                if ((raw[j].mask & IN_MOVED_TO) != 0 && raw[j].cookie == event.cookie)
                    partner = &raw[j];

            if (partner != nullptr && partner->descriptor == event.descriptor)
            {
                partner->consumed = true;
                dispatch ({ event.descriptor, Listener::Action::moved, partner->name, event.name });
            }
            else
            {
                dispatch ({ event.descriptor, Listener::Action::deleted, event.name, {} });
            }
        }
    }
}

void FileWatcher::dispatch (const Event& event)
{
    int id = 0;
    // Copied out so that the listener runs without the table lock and may call removeWatch itself.
    Watch watch {};

    {
        const std::lock_guard<std::mutex> lock (tableLock);

        for (const auto& [watchId, w] : watches)
            if (w.descriptor == event.descriptor)
                std::tie (id, watch) = std::tie (watchId, w);
    }

    // Ids start at 1, so 0 means that no watch has this descriptor any more.
    if (id == 0)
        return;

    try
    {
        watch.listener->handleFileAction (id, watch.directory, event.name, event.action, event.oldName);
    }
    catch (...)
    {
        // A listener's failure must not end the watcher's thread (nor the process).
    }
}

void FileWatcher::forgetDescriptor (int descriptor)
{
    // The folder itself went away (or was unmounted): the kernel has already dropped its watch.
    const std::lock_guard<std::mutex> lock (tableLock);

    for (auto i = watches.begin(); i != watches.end(); ++i)
        if (i->second.descriptor == descriptor)
        {
            watches.erase (i);
            return;
        }
}

} // namespace core
