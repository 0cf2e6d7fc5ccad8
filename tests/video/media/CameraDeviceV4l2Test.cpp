#include "video/media/CameraDevice.h"
#include "video/media/CameraDeviceV4l2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace video_test
{
namespace camera_device_v4l2_test
{

using video::CameraDeviceV4l2;

TEST (CameraDeviceV4l2, YuyvBecomesRgbWithStudioSwing)
{
    struct Case { std::uint8_t y, u, v; int r, g, b; };
    const Case cases[] = {
        { 16, 128, 128, 0, 0, 0 },       // black
        { 235, 128, 128, 255, 255, 255 }, // white
        { 81, 90, 240, 255, 0, 0 },       // red
        { 145, 54, 34, 0, 255, 0 },       // green
        { 41, 240, 110, 0, 0, 255 },      // blue
        { 0, 128, 128, 0, 0, 0 },         // outside the studio range: clamped
        { 255, 128, 128, 255, 255, 255 },
    };
    for (const auto& c : cases)
    {
        const std::uint8_t yuyv[] = { c.y, c.u, c.y, c.v };
        std::uint8_t rgb[6] {};
        CameraDeviceV4l2::convertYuyv (yuyv, rgb, 2, 1);
        for (int pixel = 0; pixel < 2; ++pixel)
        {
            EXPECT_NEAR (c.r, rgb[pixel * 3], 3) << (int) c.y << " " << (int) c.u << " " << (int) c.v;
            EXPECT_NEAR (c.g, rgb[pixel * 3 + 1], 3) << (int) c.y << " " << (int) c.u << " " << (int) c.v;
            EXPECT_NEAR (c.b, rgb[pixel * 3 + 2], 3) << (int) c.y << " " << (int) c.u << " " << (int) c.v;
        }
    }
}

TEST (CameraDeviceV4l2, OnlyCaptureDevicesAreListedAndAMissingOneDoesNotOpen)
{
    // Machines without cameras (as these test machines are) list none; every listed one is a
    // video device path of the system.
    const auto devices = CameraDeviceV4l2::listDevices();
    for (const auto& path : devices)
        EXPECT_EQ (0u, path.rfind ("/dev/video", 0)) << path;
    EXPECT_EQ (nullptr, CameraDeviceV4l2::open ((int) devices.size(), 1, 1, 1920, 1080));
    EXPECT_EQ (nullptr, CameraDeviceV4l2::open (-1, 1, 1, 1920, 1080));
    video::CameraDevice::setBackEnd (nullptr); // the system's
    EXPECT_EQ (nullptr, video::CameraDevice::open ((int) devices.size(), 1, 1, 1920, 1080));
}

} // namespace camera_device_v4l2_test
} // namespace video_test
