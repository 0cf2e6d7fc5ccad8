#pragma once

#include "video/media/CameraDevice.h"

#include <atomic>
#include <memory>
#include <thread>

namespace video_test
{

/** A camera for tests, behind the same interface as the system's: its own thread delivers frames
    of one colour (3 bytes a pixel, red, green, blue) every few milliseconds until it is closed.
    It reports the size it was made with, and delivers frames of the size set last. */
class FakeCamera final : public video::CameraDevice
{
public:
    FakeCamera (int reportedWidth, int reportedHeight, int frameWidth, int frameHeight);
    ~FakeCamera() override;

    int getFrameWidth() const override { return reportedWidth; }
    int getFrameHeight() const override { return reportedHeight; }
    int getBytesPerPixel() const override { return 3; }

    void setColour (std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void setFrameSize (int width, int height);

    /** Installs a back end of fake cameras numbered from 0 below `count`, each reporting and
        delivering the given size; the last one opened is `lastOpened`. Uninstalled when destroyed. */
    struct Installed
    {
        Installed (int count, int width, int height, int frameWidth = -1, int frameHeight = -1);
        ~Installed();
        std::atomic<FakeCamera*> lastOpened { nullptr };
        std::atomic<int> opened { 0 };
        /** Cameras not yet closed; shared with them, as a camera may close after this is gone. */
        std::shared_ptr<std::atomic<int>> alive = std::make_shared<std::atomic<int>> (0);
    };

    std::atomic<int> framesDelivered { 0 };
    std::shared_ptr<std::atomic<int>> aliveCounter;

private:
    void run();

    const int reportedWidth, reportedHeight;
    std::atomic<int> frameWidth, frameHeight;
    std::atomic<std::uint32_t> colour { 0 };
    std::atomic<bool> closing { false };
    std::thread thread;
};

} // namespace video_test
