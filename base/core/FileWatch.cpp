#include "base/core/FileWatch.h"

#include <atomic>
#include <memory>

namespace core
{

namespace file_watch
{

std::atomic<FileWatcher*> watcher { nullptr };
bool creating = false;

// Held while the watcher is created, used or removed, so shutdown never deletes it under a caller
// of these functions. Recursive: the watcher's creation may come back here.
juce::CriticalSection& lock()
{
    static juce::CriticalSection section;
    return section;
}

} // namespace file_watch

FileWatcher* FileWatch::getWatcher()
{
    if (auto* existing = file_watch::watcher.load())
        return existing;

    const juce::ScopedLock sl (file_watch::lock());

    if (file_watch::creating)
        return nullptr;

    if (file_watch::watcher.load() == nullptr)
    {
        file_watch::creating = true;
        file_watch::watcher = new FileWatcher();
        file_watch::creating = false;
    }

    return file_watch::watcher.load();
}

int FileWatch::addDirectoryWatch (const juce::String& directory, FileWatcher::Listener* listener)
{
    const juce::ScopedLock sl (file_watch::lock());

    if (auto* w = getWatcher())
        return w->addWatch (directory.toStdString(), listener);

    return FileWatcher::unspecified;
}

void FileWatch::removeWatch (int watchId)
{
    // Never creates a watcher: after shutdown there is nothing left to remove.
    const juce::ScopedLock sl (file_watch::lock());

    if (auto* w = file_watch::watcher.load())
        w->removeWatch (watchId);
}

void FileWatch::startWatching()
{
    const juce::ScopedLock sl (file_watch::lock());

    if (auto* w = getWatcher())
        w->watch();
}

void FileWatch::shutdown()
{
    std::unique_ptr<FileWatcher> old;

    {
        const juce::ScopedLock sl (file_watch::lock());
        old.reset (file_watch::watcher.exchange (nullptr));
    }

    // Deleted outside the lock: a listener running on the watcher's thread may be calling removeWatch,
    // and the deletion waits for that thread.
}

} // namespace core
