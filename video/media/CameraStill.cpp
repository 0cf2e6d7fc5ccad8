/*
 * Keeps the first usable frame a camera delivers and hands it to a waiting caller. The device
 * calls imageReceived, which copies the frame into picture under the lock and signals arrived;
 * waitForPicture sleeps on that condition. Later frames are dropped, so the picture does not
 * change once it is set.
 */
#include "video/media/CameraStill.h"

#include <chrono>

namespace video
{

CameraStill::CameraStill (std::unique_ptr<CameraDevice> camera) : device (std::move (camera))
{
    device->addListener (this);
}

CameraStill::~CameraStill()
{
    device->removeListener (this); // no picture arrives after this
}

std::unique_ptr<CameraStill> CameraStill::open (const std::string& uri)
{
    const int index = CameraDevice::indexOfUri (uri);
    auto camera = index >= 0 ? CameraDevice::open (index, 1, 1, maxWidth, maxHeight) : nullptr;
    return camera != nullptr ? std::unique_ptr<CameraStill> (new CameraStill (std::move (camera))) : nullptr;
}

void CameraStill::imageReceived (const CameraFrame& frame)
{
    const bool usable = frame.data != nullptr && frame.width > 0 && frame.height > 0 && frame.width <= maxWidth
                     && frame.height <= maxHeight && (frame.bytesPerPixel == 3 || frame.bytesPerPixel == 4);
    const std::lock_guard<std::mutex> guard (lock);
    if (! usable || picture.isValid())
        return;
    juce::Image image (juce::Image::ARGB, frame.width, frame.height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            // Rows are read as tightly packed: pixel (2, 1) of a 640 wide RGB frame starts at byte
            // (1 * 640 + 2) * 3 = 1926.
            const auto* p = frame.data + ((size_t) y * (size_t) frame.width + (size_t) x) * (size_t) frame.bytesPerPixel;
            pixels.setPixelColour (x, y, frame.bytesPerPixel == 3 ? juce::Colour (p[0], p[1], p[2]) : juce::Colour (p[2], p[1], p[0], p[3]));
        }
    picture = image;
    arrived.notify_all();
}

juce::Image CameraStill::waitForPicture (int timeoutMs)
{
    std::unique_lock<std::mutex> guard (lock);
    // The predicate ignores spurious wakeups and returns at once if the picture came before the
    // call.
    arrived.wait_for (guard, std::chrono::milliseconds (std::max (0, timeoutMs)), [this] { return picture.isValid(); });
    return picture;
}

} // namespace video
