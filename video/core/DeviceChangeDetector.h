#pragma once

#include "base/core/FileWatcher.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace video
{

/** Tells the message thread that video devices came or went, so the camera list is read again
    only then: reading it opens every video device, which wakes a sleeping camera. The kernel makes
    and removes a device's "videoN" node in the devices folder, which the project's file watcher
    watches (inotify); half a second after the last change of a burst the callback runs once.
    Where the folder cannot be watched, the callback runs every second instead.

    Made, called back and destroyed on the message thread. */
class DeviceChangeDetector final : private core::FileWatcher::Listener, private juce::AsyncUpdater, private juce::Timer
{
public:
    static constexpr int settleMs = 500;
    static constexpr int pollMs = 1000;

    DeviceChangeDetector (const juce::File& devicesFolder, std::function<void()> systemDeviceChanged);
    ~DeviceChangeDetector() override;

    /** False when the folder could not be watched and the callback runs every second. */
    bool isWatching() const noexcept { return watchId > 0; }

private:
    /** The watcher's thread: only noted. */
    void handleFileAction (int, const std::string&, const std::string& fileName, Action, const std::string& oldFileName) override;
    void handleAsyncUpdate() override { startTimer (settleMs); }
    void timerCallback() override;

    const std::function<void()> changed;
    core::FileWatcher watcher;
    int watchId = 0;
};

} // namespace video
