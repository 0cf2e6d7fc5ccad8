/*
 * File events on the watcher's thread only trigger an async update; on the message thread that
 * starts the settle timer, whose tick runs the callback, while without a watch the timer simply
 * repeats.
 */
#include "video/core/DeviceChangeDetector.h"

namespace video
{

namespace device_change_detector
{
bool isVideoNode (const std::string& fileName)
{
    return fileName.rfind ("video", 0) == 0;
}
} // namespace device_change_detector

DeviceChangeDetector::DeviceChangeDetector (const juce::File& devicesFolder, std::function<void()> systemDeviceChanged)
    : changed (std::move (systemDeviceChanged))
{
    watchId = watcher.addWatch (devicesFolder.getFullPathName().toStdString(), this);
    if (isWatching())
        watcher.watch();
    else
        startTimer (pollMs);
}

DeviceChangeDetector::~DeviceChangeDetector()
{
    if (isWatching())
        watcher.removeWatch (watchId); // from here on the watcher's thread never calls this object
    cancelPendingUpdate();
    stopTimer();
}

void DeviceChangeDetector::handleFileAction (int, const std::string&, const std::string& fileName, Action,
                                             const std::string& oldFileName)
{
    // The old name counts too, so renaming a node away is noticed.
    if (device_change_detector::isVideoNode (fileName) || device_change_detector::isVideoNode (oldFileName))
        triggerAsyncUpdate();
}

void DeviceChangeDetector::timerCallback()
{
    // Each new event restarts the countdown: events at 0 and 300 ms give one call at about 800 ms.
    if (isWatching())
        stopTimer();
    if (changed != nullptr)
        changed();
}

} // namespace video
