/*
 * Lets one copy of the program per user and folder run, and passes a later copy's command line to
 * it. A file lock decides who is first; the winner listens on a Unix socket in a thread of its
 * own, while a loser connects and sends its words. Received words are checked on that thread and
 * delivered on the message thread. The lock is held for the object's whole life, and the socket
 * file may be removed or replaced only under it.
 */
#include "program/framework/SingleInstance.h"

#include "base/vice/TextUtilities.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace program
{

namespace single_instance
{
    /** The peer's user is this process's user. */
    bool isSameUser (int fd)
    {
        struct ucred credentials {};
        socklen_t length = sizeof (credentials);
        return getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
    }

    bool makeAddress (const juce::File& file, sockaddr_un& address)
    {
        const auto path = file.getFullPathName().toStdString();
        address = {};
        address.sun_family = AF_UNIX;

        // The terminating zero must fit too: with Linux's 108-byte field the longest path is 107
        // bytes.
        if (path.size() >= sizeof (address.sun_path))
            return false;

        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    /** The folder exists, is a folder of this user and no one else may enter it. */
    bool isPrivateFolder (const juce::File& folder)
    {
        // lstat does not follow a symbolic link, so a link to a folder is refused. Any group or
        // other permission bit also refuses it: 0755 leaves 0055 under the mask, 0700 leaves 0.
        struct stat info {};
        return lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == getuid()
            && (info.st_mode & 0077) == 0;
    }

    void closeIfOpen (int& fd)
    {
        if (fd >= 0)
            ::close (fd);

        fd = -1;
    }

    constexpr int ioTimeoutMs = 2000;
} // namespace single_instance

SingleInstance::SingleInstance (const juce::String& socketName, const juce::File& socketFolder)
    : name (socketName), folder (socketFolder == juce::File() ? defaultFolder (socketName) : socketFolder)
{
}

SingleInstance::~SingleInstance()
{
    // Cleared first, so that words already posted to the message thread but not yet delivered are
    // dropped.
    alive->store (false);

    if (thread.joinable())
    {
        // The thread polls without a timeout, so it needs this byte to notice the end.
        const char wake = 1;
        [[maybe_unused]] const auto written = ::write (wakePipe[1], &wake, 1);
        thread.join();
    }

    // Only a copy that got as far as listening owns the socket file. It is removed while the lock
    // is still held; afterwards the path could already belong to a new copy.
    if (listenFd >= 0)
        ::unlink (getSocketFile().getFullPathName().toRawUTF8());

    single_instance::closeIfOpen (listenFd);
    single_instance::closeIfOpen (wakePipe[0]);
    single_instance::closeIfOpen (wakePipe[1]);
    single_instance::closeIfOpen (lockFd);
}

juce::File SingleInstance::defaultFolder (const juce::String& socketName)
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});

    if (juce::File::isAbsolutePath (runtime))
        return juce::File (runtime);

    // For user 1000 the folder is /tmp/<name>-1000. The result of mkdir is not needed: the folder
    // may exist already, and claim checks its owner and mode in either case.
    const auto folder = juce::File ("/tmp").getChildFile (socketName + "-" + juce::String ((int) getuid()));
    ::mkdir (folder.getFullPathName().toRawUTF8(), 0700);
    return folder;
}

SingleInstance::Outcome SingleInstance::claim (const juce::StringArray& words, Receiver wordsReceiver)
{
    if (! single_instance::isPrivateFolder (folder))
        return Outcome::failed;

    const auto lockPath = folder.getChildFile (name + ".lock").getFullPathName();
    lockFd = ::open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (lockFd < 0)
        return Outcome::failed;

    // The kernel drops the lock when its holder ends, even by a crash, so a lock file left on disk
    // does not block the next start.
    if (::flock (lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        single_instance::closeIfOpen (lockFd);

        // The copy that holds the lock may not listen yet, or be slow on a loaded machine.
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            // With 100 tries and 100 ms between them, the wait lasts at least 10 seconds before
            // the answer is busy.
            if (send (words))
                return Outcome::handedOver;

            juce::Thread::sleep (100);
        }

        return Outcome::busy;
    }

    receiver = std::move (wordsReceiver);
    return listen() ? Outcome::first : Outcome::failed;
}

bool SingleInstance::send (const juce::StringArray& words) const
{
    sockaddr_un address;

    if (! single_instance::makeAddress (getSocketFile(), address))
        return false;

    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (fd < 0)
        return false;

    juce::MemoryOutputStream message;

    // Each word is followed by a zero byte: "a" and "bc" become the 5 bytes a 0 b c 0, and an
    // empty word is a lone zero.
    for (const auto& word : words)
    {
        message.write (word.toRawUTF8(), word.getNumBytesAsUTF8());
        message.writeByte (0);
    }

    bool sent = ::connect (fd, (const sockaddr*) &address, sizeof (address)) == 0 && single_instance::isSameUser (fd)
             && message.getDataSize() <= maxMessageSize;

    for (size_t done = 0; sent && done < message.getDataSize();)
    {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error instead of a SIGPIPE.
        const auto n = ::send (fd, (const char*) message.getData() + done, message.getDataSize() - done, MSG_NOSIGNAL);
        sent = n > 0;
        done += n > 0 ? (size_t) n : 0;
    }

    ::close (fd);
    return sent;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    const auto path = getSocketFile().getFullPathName();

    if (! single_instance::makeAddress (getSocketFile(), address) || ::pipe2 (wakePipe, O_CLOEXEC) != 0)
        return false;

    // Holding the lock, whatever is at the path was left by a copy that is gone.
    ::unlink (path.toRawUTF8());
    listenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    // bind creates the socket file, so the mask keeps others out from its first moment. The mask
    // belongs to the whole process and is put back at once.
    const auto oldMask = ::umask (0077);
    const bool bound = listenFd >= 0 && ::bind (listenFd, (const sockaddr*) &address, sizeof (address)) == 0;
    ::umask (oldMask);

    if (! bound || ::chmod (path.toRawUTF8(), 0700) != 0 || ::listen (listenFd, 8) != 0)
    {
        single_instance::closeIfOpen (listenFd);
        return false;
    }

    thread = std::thread ([this] { serve(); });
    return true;
}

void SingleInstance::serve()
{
    juce::Thread::setCurrentThreadName ("SingleInstance");

    while (alive->load())
    {
        pollfd watched[2] = { { listenFd, POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };

        if (::poll (watched, 2, -1) < 0 && errno != EINTR)
            return;

        // Checked before the listening socket, so a shutdown wins over a waiting connection.
        if ((watched[1].revents & POLLIN) != 0)
            return;

        if ((watched[0].revents & POLLIN) == 0)
            continue;

        const int connection = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);

        if (connection < 0)
            continue;

        if (single_instance::isSameUser (connection))
            receiveFrom (connection);

        ::close (connection);
    }
}

void SingleInstance::receiveFrom (int connection)
{
    juce::MemoryBlock bytes;
    char buffer[4096];

    // A peer that sends too much or too slowly is dropped, so one peer cannot hold the others up.
    for (;;)
    {
        pollfd readable { connection, POLLIN, 0 };

        if (::poll (&readable, 1, single_instance::ioTimeoutMs) <= 0)
            return;

        const auto n = ::recv (connection, buffer, sizeof (buffer), 0);

        if (n < 0)
            return;

        // The sender closes its end after the last word; that marks the message as complete.
        if (n == 0)
            break;

        bytes.append (buffer, (size_t) n);

        if (bytes.getSize() > maxMessageSize)
            return;
    }

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();

    // The final zero also guarantees that strlen below stops inside the block.
    if (size == 0 || data[size - 1] != 0)
        return;

    juce::StringArray words;

    for (size_t start = 0; start < size;)
    {
        const auto length = std::strlen (data + start);

        // One invalid word discards the whole message, so no partial command line is delivered.
        if (! vice::isStrictlyValidUtf8 (data + start, length))
            return;

        words.add (vice::stringFromUtf8 (data + start, length));
        // Steps over the word and its zero: in the 5-byte example the starts are 0 and 2, and 5
        // ends the loop.
        start += length + 1;
    }

    // Captures no pointer to this object, which may be destroyed before the message runs; the weak
    // flag tells whether it still lives.
    juce::MessageManager::callAsync ([weak = std::weak_ptr<std::atomic<bool>> (alive), deliver = receiver, words]
    {
        if (const auto flag = weak.lock(); flag != nullptr && flag->load() && deliver)
            deliver (words);
    });
}

} // namespace program
