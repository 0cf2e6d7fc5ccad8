#pragma once

#include "services/machine/Volume.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace machine
{

class LocalStorage;
using VolumeList = std::vector<Volume>;

/** Hears which volumes appeared, disappeared or changed, and when the free space changed. */
class LocalStorageListener
{
public:
    virtual ~LocalStorageListener() = default;
    virtual void volumesAdded (LocalStorage*, const VolumeList&) {}
    virtual void volumesRemoved (LocalStorage*, const VolumeList&) {}
    /** The whole current list. */
    virtual void volumesChanged (LocalStorage*, const VolumeList&) {}
    /** The whole current list. */
    virtual void spaceChanged (LocalStorage*, const VolumeList&) {}
};

/** Watches the mounted volumes: its thread, "LocalStorageThread", reads the mount table every
    500 ms and the listeners hear of changes on the message thread. The process may keep one
    monitor as the instance, deleted by machine::ComputerIdRetriever::shutdown. */
class LocalStorage : public juce::Thread, private juce::AsyncUpdater, public PhysicalStorage
{
public:
    /** Reads that mount table; starts polling when asked. Message thread. */
    explicit LocalStorage (const juce::File& mountTable = juce::File ("/proc/self/mountinfo"), bool poll = true);
    ~LocalStorage() override;

    /** Sums over the current volumes. Any thread. */
    std::int64_t getAvailableBytes() const override;
    std::int64_t getTotalBytes() const override;

    VolumeList getVolumes() const;

    /** The listener first hears of the volumes known so far (added, changed, space), outside the
        locks; additions still waiting for delivery reach it later, once. Message thread. */
    void addListener (LocalStorageListener* listener);
    void removeListener (LocalStorageListener* listener);

    /** Reads the mount table; when something changed, tells the listeners at once (synchronous)
        or on the message thread. */
    void refresh (bool synchronous);

    static void setInstance (std::unique_ptr<LocalStorage> storage);
    static LocalStorage* getInstance();
    static void deleteInstance();

private:
    void run() override;
    void handleAsyncUpdate() override;
    void deliver();

    static std::int64_t sumOfAvailableBytes (const VolumeList& volumes);

    const juce::File mountTable;

    juce::CriticalSection volumeLock;
    std::vector<std::int64_t> lastIds;
    VolumeList current, pendingAdded, pendingRemoved;
    std::int64_t lastAvailableBytes = 0;
    bool volumesChangedFlag = false, spaceChangedFlag = false;

    juce::CriticalSection notifierLock;
    juce::ListenerList<LocalStorageListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalStorage)
};

} // namespace machine
