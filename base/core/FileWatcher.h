#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace core
{

/** Watches folders for changes to the files directly inside them, over inotify(7).
    Watches can be added before watching starts; the kernel queues what happens meanwhile.
    Listeners are called on the watcher's own thread. */
class FileWatcher
{
public:
    /** Errors returned instead of a watch id; every valid id is positive. */
    enum Error
    {
        notFound = -1,       // no such folder, or not a folder
        alreadyWatched = -2, // the folder already has a watch
        notReadable = -3,    // permission denied
        unspecified = -4     // the watcher could not be made, or the kernel refused the watch
    };

    class Listener
    {
    public:
        enum class Action { added, deleted, modified, moved };

        virtual ~Listener() = default;

        /** Called on the watcher's thread: hand the work to another thread, never wait on the
            message thread here. oldFileName is set only for moves inside one watched folder. The
            names are the file system's raw bytes, which need not be valid UTF-8: they become
            text only through vice::textFromOutside. */
        virtual void handleFileAction (int watchId, const std::string& directory, const std::string& fileName,
                                       Action action, const std::string& oldFileName) = 0;
    };

    FileWatcher();
    /** Stops the thread and drops every watch. */
    ~FileWatcher();

    /** Any thread. Watches the files directly inside the folder (UTF-8 path); the listener is not
        owned and must outlive its watch. Returns the watch id, or an Error. */
    int addWatch (const std::string& directory, Listener* listener);

    /** Any thread. When it returns, the watch's listener is no longer being called (unless this is
        called from that listener itself). Unknown ids are ignored. */
    void removeWatch (int watchId);

    /** Any thread. Starts the watcher's thread; later calls do nothing. */
    void watch();

private:
    struct Watch
    {
        int descriptor;
        std::string directory;
        Listener* listener;
    };

    struct Event;

    void run();
    void readAndDispatch();
    void dispatch (const Event& event);
    void forgetDescriptor (int descriptor);

    int inotifyFd = -1;
    int wakeFd = -1;
    std::mutex tableLock;
    std::map<int, Watch> watches;
    int nextWatchId = 1;
    std::mutex dispatchLock;
    std::atomic<bool> shouldStop { false };
    std::atomic<std::thread::id> watcherThreadId {};
    std::thread thread;
    std::once_flag started;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileWatcher)
};

} // namespace core
