#pragma once

#include "video/media/CameraDevice.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace video
{

/** A camera of the system through Video4Linux2: the capture devices among /dev/video*, in the
    order of their numbers, streamed through memory-mapped buffers (YUYV or RGB24) by a capture
    thread that delivers RGB frames. */
class CameraDeviceV4l2 final : public CameraDevice
{
public:
    ~CameraDeviceV4l2() override;

    /** The capture devices' paths, in the order of their numbers. */
    static std::vector<std::string> listDevices();
    /** Camera `index` of that list, asked for the largest size within the bounds; null when it
        is missing, cannot capture in a format of ours or at a size within the bounds. */
    static std::unique_ptr<CameraDevice> open (int index, int minWidth, int minHeight, int maxWidth, int maxHeight);

    int getFrameWidth() const override { return width; }
    int getFrameHeight() const override { return height; }
    int getBytesPerPixel() const override { return 3; }

    /** width × height pixels of YUYV (2 bytes a pixel, pairs sharing U and V; width even) into RGB24. */
    static void convertYuyv (const std::uint8_t* yuyv, std::uint8_t* rgb, int width, int height);

private:
    struct Buffer
    {
        void* start = nullptr;
        size_t length = 0;
    };

    CameraDeviceV4l2() = default;
    bool start (const std::string& path, int minWidth, int minHeight, int maxWidth, int maxHeight);
    bool mapBuffers();
    void capture();
    void deliverBuffer (const Buffer& buffer, size_t bytesUsed);

    int fd = -1;
    int width = 0, height = 0;
    std::uint32_t pixelFormat = 0;
    std::vector<Buffer> buffers;
    std::vector<std::uint8_t> rgb;
    std::atomic<bool> closing { false };
    std::thread thread;
};

} // namespace video
