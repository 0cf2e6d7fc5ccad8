/*
 * Passes camera frames to listeners, parses camera uris and opens cameras through the back end in
 * use. Each device guards its listeners with its own lock, while one process-wide lock guards the
 * back end.
 */
#include "video/media/CameraDevice.h"

#include "video/media/CameraDeviceV4l2.h"

#include <algorithm>

namespace video
{

namespace camera_device
{
std::mutex backEndLock;
CameraDevice::BackEnd installed;
} // namespace camera_device

void CameraDevice::addListener (Listener* listener)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    // Duplicates are ignored, so a listener gets each frame once and a single removal is enough.
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void CameraDevice::removeListener (Listener* listener)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void CameraDevice::deliver (const CameraFrame& frame)
{
    // Makes removeListener wait for a delivery under way. A listener must not add or remove
    // listeners from imageReceived: this mutex is not recursive.
    const std::lock_guard<std::mutex> guard (listenerLock);
    for (auto* listener : listeners)
        listener->imageReceived (frame);
}

std::string CameraDevice::deviceNameOf (const std::string& uri)
{
    static const std::string prefix = "device://";
    auto name = uri;
    for (auto at = name.find (prefix); at != std::string::npos; at = name.find (prefix))
        name.erase (at, prefix.size());
    return name;
}

int CameraDevice::indexOfUri (const std::string& uri)
{
    // Only a plain decimal number counts: "1", never "1x", " 1" or "+1".
    const auto name = deviceNameOf (uri);
    if (name.empty() || name.size() > 6 || ! std::all_of (name.begin(), name.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return -1;
    // Six digits at most keep stoi in range; "3" gives 2 and "0" gives -1.
    return std::stoi (name) - 1;
}

CameraDevice::BackEnd CameraDevice::setBackEnd (BackEnd backEnd)
{
    const std::lock_guard<std::mutex> guard (camera_device::backEndLock);
    return std::exchange (camera_device::installed, std::move (backEnd));
}

std::unique_ptr<CameraDevice> CameraDevice::open (int index, int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    // Copied, so the lock is not held during a slow open.
    BackEnd backEnd;
    {
        const std::lock_guard<std::mutex> guard (camera_device::backEndLock);
        backEnd = camera_device::installed;
    }
    if (backEnd != nullptr)
        return backEnd (index, minWidth, minHeight, maxWidth, maxHeight);
    return CameraDeviceV4l2::open (index, minWidth, minHeight, maxWidth, maxHeight);
}

} // namespace video
