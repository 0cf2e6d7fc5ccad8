#pragma once

#include "base/core/FileWatcher.h"

namespace core
{

/** The one file watcher of the process (used to reload user shader files when they change).
    Created on first use; the application shell starts it and shuts it down at exit.
    Every function may be called on any thread, but not from a listener's handleFileAction (which
    may call the watcher's own removeWatch instead). */
class FileWatch
{
public:
    /** The watcher, created on first use; null when asked from inside its own creation.
        The pointer stays valid until shutdown. */
    static FileWatcher* getWatcher();

    /** Watches the files directly inside the folder. The listener is not owned and must stay alive
        until its watch is removed. Returns the watch id, or a negative FileWatcher::Error. */
    static int addDirectoryWatch (const juce::String& directory, FileWatcher::Listener* listener);

    static void removeWatch (int watchId);

    /** Starts the watcher's thread; changes are reported from then on. */
    static void startWatching();

    /** Deletes the watcher (its thread and every watch); a later getWatcher makes a new one. */
    static void shutdown();

    FileWatch() = delete;
};

} // namespace core
