/*
 * Shows a camera device as a texture that several pad slots can share. The device hands frames to
 * imageReceived, which converts them into the back buffer and swaps it to the front; update, on
 * the render thread, uploads the front buffer. The member lock guards the buffers, the texture and
 * the size, deviceLock guards the device pointer, and openLock guards the list through which a
 * second slot finds a camera already open. Opening comes before load, which makes the texture, and
 * the device and texture are given up only when no other slot holds a reference.
 */
#include "video/sources/SourceCamera.h"

#include "video/core/VideoTextureManager.h"

#include <algorithm>

namespace video
{

namespace source_camera
{
// Upper limits for devices opened and frames accepted from now on; a texture already made keeps
// its size.
std::atomic<int> maxWidth { 1920 }, maxHeight { 1080 };

/** The camera sources whose device is open, in the order they were opened. */
std::mutex openLock;
std::vector<SourceCamera*> openCameras;

bool fits (int w, int h)
{
    return w >= SourceCamera::minSide && w <= maxWidth.load() && h >= SourceCamera::minSide && h <= maxHeight.load();
}

/** One frame converted to blue, green, red, alpha rows. */
void copyFrame (const CameraFrame& frame, std::uint8_t* out)
{
    // The caller must have checked that a pixel has 3 or 4 bytes and that out holds width * height
    // * 4 bytes. Rows are read as packed, with no padding between them.
    const auto pixels = (size_t) frame.width * (size_t) frame.height;
    if (frame.bytesPerPixel == 4)
    {
        std::copy_n (frame.data, pixels * 4, out);
        return;
    }
    for (size_t i = 0; i < pixels; ++i, out += 4)
    {
        // A red, green, blue pixel of 10, 20, 30 is written as 30, 20, 10, 255.
        const auto* rgb = frame.data + i * 3;
        out[0] = rgb[2];
        out[1] = rgb[1];
        out[2] = rgb[0];
        out[3] = 255;
    }
}
} // namespace source_camera

SourceCamera::SourceCamera() = default;

SourceCamera::~SourceCamera()
{
    release(); // whoever deletes it is its last user
}

void SourceCamera::registerKind (SourceKinds::Makers& makers)
{
    makers.camera = [] { return new SourceCamera(); };
    makers.findOpenCamera = &SourceCamera::findOpenCamera;
}

void SourceCamera::setMaxCaptureSize (int w, int h)
{
    source_camera::maxWidth = std::max ((int) minSide, w);
    source_camera::maxHeight = std::max ((int) minSide, h);
}

std::pair<int, int> SourceCamera::captureSizeOfMode (int mode) noexcept
{
    static constexpr std::pair<int, int> sizes[] { { 320, 240 }, { 480, 360 }, { 640, 480 }, { 1280, 720 }, { 1920, 1080 } };
    // Mode 3 gives 1280 x 720; a mode outside 0 to 4 gives 0 x 0.
    return mode >= 0 && mode < 5 ? sizes[mode] : std::pair<int, int> { 0, 0 };
}

Source* SourceCamera::findOpenCamera (const std::string& uri)
{
    const auto name = CameraDevice::deviceNameOf (uri);
    const std::lock_guard<std::mutex> guard (source_camera::openLock);
    // The pointer is handed out without adding a reference; counting the new user is left to the
    // caller.
    for (auto* camera : source_camera::openCameras)
        if (camera->deviceName == name)
            return camera;
    return nullptr;
}

bool SourceCamera::setWidth (int newWidth)
{
    width = newWidth;
    return true;
}

bool SourceCamera::setHeight (int newHeight)
{
    height = newHeight;
    return true;
}

bool SourceCamera::isDeviceOpen() const
{
    const std::lock_guard<std::mutex> guard (deviceLock);
    return device != nullptr;
}

bool SourceCamera::doOpen (const std::string& uri, bool)
{
    // A shared camera is opened again by each slot that takes it: its device stays as it is.
    const bool alreadyOpen = isDeviceOpen() && CameraDevice::deviceNameOf (uri) == deviceName;
    // Keeping the texture name along with the device means the slots already showing this camera
    // need not bind again.
    if (! alreadyOpen)
    {
        deviceName = CameraDevice::deviceNameOf (uri);
        if (! openDevice (deviceName))
            return false;
        textureName = VideoTextureManager::makeUniqueName ("camera " + deviceName);
    }
    const std::lock_guard<std::mutex> guard (source_camera::openLock);
    auto& open = source_camera::openCameras;
    // A camera opened again by another slot is already listed, and must not be entered twice.
    if (std::find (open.begin(), open.end(), this) == open.end())
        open.push_back (this);
    return true;
}

bool SourceCamera::openDevice (const std::string& name)
{
    const int index = CameraDevice::indexOfUri (name);
    if (index < 0)
        return false;
    auto opened = CameraDevice::open (index, minSide, minSide, source_camera::maxWidth.load(), source_camera::maxHeight.load());
    if (opened == nullptr)
        return false;
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto w = opened->getFrameWidth(), h = opened->getFrameHeight(), bytes = opened->getBytesPerPixel();
        // A size outside the limits is not taken over, so width and height keep their earlier
        // values.
        if (source_camera::fits (w, h) && (bytes == 3 || bytes == 4))
        {
            width = w;
            height = h;
            bytesPerPixel = bytes;
        }
    }
    // Frames may arrive from here on. On a first opening the back buffer is still empty, so
    // imageReceived drops them until load has run.
    opened->addListener (this);
    const std::lock_guard<std::mutex> guard (deviceLock);
    device = std::move (opened);
    return true;
}

bool SourceCamera::load (const std::string& uri)
{
    if (CameraDevice::deviceNameOf (uri) != deviceName)
        return false;
    const std::lock_guard<std::mutex> guard (lock);
    frameReady = false;
    // The -1 values stand for the present size. They get past the test for an unchanged size, so
    // the texture is made even though width and height are already right.
    return resizeTexture (-1, -1);
}

bool SourceCamera::resizeTexture (int w, int h)
{
    if (w == width.load() && h == height.load())
        return false;
    w = w < 0 ? width.load() : w;
    h = h < 0 ? height.load() : h;
    if (w <= 0 || h <= 0)
        return false;
    // Four bytes a pixel: 1280 x 720 takes 3686400 bytes in each buffer. Both must have the same
    // size, as they are swapped.
    front.assign ((size_t) w * (size_t) h * 4, 0);
    back = front;
    if (! texture.create (textureName, w, h))
        return false;
    texture.upload (front.data()); // black until the first frame
    frontIsNew = false;
    width = w;
    height = h;
    // Clears the request, so the next update does not try to resize again.
    requestedWidth = requestedHeight = -1;
    textureChanged = true;
    return true;
}

void SourceCamera::imageReceived (const CameraFrame& frame)
{
    if (frame.data == nullptr || (frame.bytesPerPixel != 3 && frame.bytesPerPixel != 4))
        return;
    // Waits for the lock, unlike update: the camera's side may be held up by an upload, but the
    // render thread is never held up by a copy.
    const std::lock_guard<std::mutex> guard (lock);
    if (frame.width != width.load() || frame.height != height.load())
    {
        // The next update makes the texture at the frame's size; this frame is dropped.
        if (source_camera::fits (frame.width, frame.height))
        {
            requestedWidth = frame.width;
            requestedHeight = frame.height;
        }
        return;
    }
    // Matching sizes are not enough: before load and after release the buffers are empty, and
    // copying would write past their end.
    if (back.size() != (size_t) frame.width * (size_t) frame.height * 4)
        return; // not loaded yet
    source_camera::copyFrame (frame, back.data());
    // The swap exchanges the buffers without copying pixels. When two frames come between updates,
    // only the later one is uploaded.
    std::swap (front, back);
    frontIsNew = true;
    frameReady = true;
}

bool SourceCamera::update (bool)
{
    std::unique_lock<std::mutex> guard (lock, std::try_to_lock);
    if (! guard.owns_lock())
        return true; // a frame is being copied: it is uploaded next time
    // Both stay at -1 while no resize is wanted. The resize comes before the upload, so the front
    // buffer and texture agree in size.
    if (requestedWidth.load() >= 0 && requestedHeight.load() >= 0)
        resizeTexture (requestedWidth.load(), requestedHeight.load());
    if (frontIsNew)
    {
        texture.upload (front.data());
        frontIsNew = false;
    }
    return true;
}

void SourceCamera::closeDevice()
{
    // The device is moved out under the lock, but its listener is removed and it is destroyed
    // after the lock is let go. A second call finds null and does nothing.
    std::unique_ptr<CameraDevice> closing;
    {
        const std::lock_guard<std::mutex> guard (deviceLock);
        closing = std::move (device);
    }
    if (closing != nullptr)
        closing->removeListener (this); // no frame reaches this source after this
}

bool SourceCamera::stop()
{
    // Other slots may still be showing the camera, so only the last user closes the device. The
    // texture and the list entry stay, and a later open finds no device and opens one anew.
    if (getReferenceCount() == 1)
        closeDevice();
    return true;
}

bool SourceCamera::unload()
{
    if (getReferenceCount() <= 1)
        release();
    return true;
}

void SourceCamera::release()
{
    {
        // The order matters: leaving the list first keeps findOpenCamera from handing out a camera
        // being taken down, and closing the device next stops the frames before the buffers go.
        const std::lock_guard<std::mutex> guard (source_camera::openLock);
        auto& open = source_camera::openCameras;
        open.erase (std::remove (open.begin(), open.end(), this), open.end());
    }
    closeDevice();
    const std::lock_guard<std::mutex> guard (lock);
    texture.remove();
    front.clear();
    back.clear();
    front.shrink_to_fit();
    back.shrink_to_fit();
}

} // namespace video
