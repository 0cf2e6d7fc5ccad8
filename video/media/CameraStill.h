#pragma once

#include "video/media/CameraDevice.h"

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace video
{

/** A camera opened for one still: it keeps the first picture the camera delivers. The caller's
    thread waits for it; the render thread takes no part. */
class CameraStill final : private CameraDevice::Listener
{
public:
    /** Stills are at most this big on each side (the capture size asked of the camera). */
    static constexpr int maxWidth = 1920, maxHeight = 1080;

    ~CameraStill() override;

    /** The camera of a "device://N" uri, opened; null when there is none. */
    static std::unique_ptr<CameraStill> open (const std::string& uri);

    /** The first picture, waiting at most timeoutMs for it; invalid when none came. */
    juce::Image waitForPicture (int timeoutMs);

private:
    explicit CameraStill (std::unique_ptr<CameraDevice> camera);
    void imageReceived (const CameraFrame& frame) override;

    std::unique_ptr<CameraDevice> device;
    std::mutex lock;
    std::condition_variable arrived;
    juce::Image picture;
};

} // namespace video
