#include "FakeCamera.h"

#include <chrono>
#include <vector>

namespace video_test
{

FakeCamera::FakeCamera (int reportedW, int reportedH, int frameW, int frameH)
    : reportedWidth (reportedW), reportedHeight (reportedH), frameWidth (frameW), frameHeight (frameH), thread ([this] { run(); })
{
}

FakeCamera::~FakeCamera()
{
    closing = true;
    thread.join();
    if (aliveCounter != nullptr)
        --*aliveCounter;
}

void FakeCamera::setColour (std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    colour = (std::uint32_t) red << 16 | (std::uint32_t) green << 8 | blue;
}

void FakeCamera::setFrameSize (int width, int height)
{
    frameWidth = width;
    frameHeight = height;
}

void FakeCamera::run()
{
    std::vector<std::uint8_t> pixels;
    while (! closing.load())
    {
        const int w = frameWidth.load(), h = frameHeight.load();
        const auto rgb = colour.load();
        pixels.resize ((size_t) w * (size_t) h * 3);
        for (size_t i = 0; i < pixels.size(); i += 3)
        {
            pixels[i] = (std::uint8_t) (rgb >> 16);
            pixels[i + 1] = (std::uint8_t) (rgb >> 8);
            pixels[i + 2] = (std::uint8_t) rgb;
        }
        deliver ({ pixels.data(), w, h, 3 });
        ++framesDelivered;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

FakeCamera::Installed::Installed (int count, int width, int height, int frameW, int frameH)
{
    video::CameraDevice::setBackEnd ([this, count, width, height, frameW, frameH] (int index, int, int, int, int) -> std::unique_ptr<video::CameraDevice> {
        if (index < 0 || index >= count)
            return nullptr;
        auto camera = std::make_unique<FakeCamera> (width, height, frameW < 0 ? width : frameW, frameH < 0 ? height : frameH);
        camera->aliveCounter = alive;
        ++*alive;
        ++opened;
        lastOpened = camera.get();
        return camera;
    });
}

FakeCamera::Installed::~Installed()
{
    video::CameraDevice::setBackEnd (nullptr);
}

} // namespace video_test
