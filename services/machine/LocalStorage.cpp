#include "services/machine/LocalStorage.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace machine
{

namespace local_storage
{

juce::CriticalSection instanceLock;
std::unique_ptr<LocalStorage> instance;

/** The mount table's text; a stream, since /proc files report a length of 0. At most 4 MB. */
std::string readTable (const juce::File& file)
{
    std::ifstream stream (file.getFullPathName().toStdString());
    std::string text;
    char buffer[65536];

    while (stream.read (buffer, sizeof (buffer)) || stream.gcount() > 0)
    {
        text.append (buffer, (size_t) stream.gcount());

        if (text.size() > (4u << 20))
            break;
    }

    return text;
}

bool holds (const VolumeList& volumes, std::int64_t id)
{
    return std::any_of (volumes.begin(), volumes.end(), [id] (const Volume& v) { return v.getUniqueId() == id; });
}

} // namespace local_storage

LocalStorage::LocalStorage (const juce::File& table, bool poll)
    : juce::Thread ("LocalStorageThread"), mountTable (table)
{
    if (poll)
        startThread (juce::Thread::Priority::low);
}

LocalStorage::~LocalStorage()
{
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);   // a poll reads one small file: never stopped by force
    cancelPendingUpdate();
}

std::int64_t LocalStorage::sumOfAvailableBytes (const VolumeList& volumes)
{
    std::int64_t sum = 0;

    for (const auto& volume : volumes)
        sum += volume.getAvailableBytes();

    return sum;
}

std::int64_t LocalStorage::getAvailableBytes() const
{
    return sumOfAvailableBytes (getVolumes());
}

std::int64_t LocalStorage::getTotalBytes() const
{
    std::int64_t sum = 0;

    for (const auto& volume : getVolumes())
        sum += volume.getTotalBytes();

    return sum;
}

VolumeList LocalStorage::getVolumes() const
{
    const juce::ScopedLock sl (volumeLock);
    return current;
}

void LocalStorage::addListener (LocalStorageListener* listener)
{
    {
        const juce::ScopedLock sl (notifierLock);
        listeners.add (listener);
    }

    VolumeList known;

    {
        const juce::ScopedLock sl (volumeLock);
        known = current;

        // Additions waiting for delivery reach the newcomer with everyone else, once.
        std::erase_if (known, [this] (const Volume& v) { return local_storage::holds (pendingAdded, v.getUniqueId()); });
    }

    listener->volumesAdded (this, known);
    listener->volumesChanged (this, known);
    listener->spaceChanged (this, known);
}

void LocalStorage::removeListener (LocalStorageListener* listener)
{
    const juce::ScopedLock sl (notifierLock);
    listeners.remove (listener);
}

void LocalStorage::refresh (bool synchronous)
{
    auto fresh = Volume::parseMountInfo (local_storage::readTable (mountTable));
    const auto freshSpace = sumOfAvailableBytes (fresh);
    bool changed = false;

    {
        const juce::ScopedLock sl (volumeLock);
        const auto previous = std::exchange (current, std::move (fresh));

        for (const auto& volume : current)
            if (! local_storage::holds (previous, volume.getUniqueId()))
                pendingAdded.push_back (volume);

        for (const auto& volume : previous)
            if (! local_storage::holds (current, volume.getUniqueId()))
                pendingRemoved.push_back (volume);

        std::vector<std::int64_t> ids;

        for (auto it = current.rbegin(); it != current.rend(); ++it)
            ids.push_back (it->getUniqueId());

        const bool idsChanged = ids != lastIds;
        const bool spaceChanged = freshSpace != lastAvailableBytes;
        lastIds = std::move (ids);
        lastAvailableBytes = freshSpace;
        volumesChangedFlag = volumesChangedFlag || idsChanged;
        spaceChangedFlag = spaceChangedFlag || spaceChanged;
        changed = idsChanged || spaceChanged;
    }

    if (! changed)
        return;

    if (synchronous)
        deliver();
    else
        triggerAsyncUpdate();
}

void LocalStorage::handleAsyncUpdate()
{
    deliver();
}

void LocalStorage::deliver()
{
    VolumeList volumes, added, removed;
    bool volumesChanged = false, spaceChanged = false;

    {
        const juce::ScopedLock sl (volumeLock);
        volumes = current;
        added = std::exchange (pendingAdded, {});
        removed = std::exchange (pendingRemoved, {});
        volumesChanged = std::exchange (volumesChangedFlag, false);
        spaceChanged = std::exchange (spaceChangedFlag, false);
    }

    const juce::ScopedLock sl (notifierLock);

    if (volumesChanged)
        listeners.call ([&] (LocalStorageListener& l) { l.volumesChanged (this, volumes); });

    if (! added.empty())
        listeners.call ([&] (LocalStorageListener& l) { l.volumesAdded (this, added); });

    if (! removed.empty())
        listeners.call ([&] (LocalStorageListener& l) { l.volumesRemoved (this, removed); });

    if (spaceChanged)
        listeners.call ([&] (LocalStorageListener& l) { l.spaceChanged (this, volumes); });
}

void LocalStorage::run()
{
    while (! threadShouldExit())
    {
        refresh (false);
        wait (500);
    }
}

void LocalStorage::setInstance (std::unique_ptr<LocalStorage> storage)
{
    const juce::ScopedLock sl (local_storage::instanceLock);
    local_storage::instance = std::move (storage);
}

LocalStorage* LocalStorage::getInstance()
{
    const juce::ScopedLock sl (local_storage::instanceLock);
    return local_storage::instance.get();
}

void LocalStorage::deleteInstance()
{
    const juce::ScopedLock sl (local_storage::instanceLock);
    local_storage::instance.reset();
}

} // namespace machine
