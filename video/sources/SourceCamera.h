#pragma once

#include "video/media/CameraDevice.h"
#include "video/sources/BgraTexture.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace video
{

/** A live camera in a pad slot: "device://" and the camera's number, from 1 in the order of the
    system's list. One object serves every slot showing the same camera (the factory shares it
    and counts the users); the device is closed when the last user stops.

    The capture thread copies each frame into the back buffer and swaps it to the front; the
    render thread uploads the front one. The render thread never waits for the capture thread:
    when a frame is being copied, the upload (or a resize) waits for the next update. */
class SourceCamera final : public Source, private CameraDevice::Listener
{
public:
    static constexpr int minSide = 100;

    SourceCamera();
    ~SourceCamera() override;

    static void registerKind (SourceKinds::Makers& makers);
    /** The open camera source of the uri's device (null: none); its count is not changed. */
    static Source* findOpenCamera (const std::string& uri);
    /** The largest capture size asked of a device and accepted from it (1920 × 1080 at start). */
    static void setMaxCaptureSize (int width, int height);
    /** The capture size a "VideoCaptureMode" value selects: 0 320 × 240, 1 480 × 360, 2 640 × 480,
        3 1280 × 720, 4 1920 × 1080; 0 × 0 for any other. */
    static std::pair<int, int> captureSizeOfMode (int mode) noexcept;

    std::string getTypeName() const override { return "SourceCamera"; }
    bool isReusable() const override { return false; }
    /** Render thread: the texture at the current size; false for another device's uri. */
    bool load (const std::string& uri) override;
    bool update (bool force) override;
    /** Closes the device when this is its last user. */
    bool stop() override;
    /** Frees the texture and leaves the list of open cameras, when this is the last user. */
    bool unload() override;
    bool takeTextureChanged() override { return textureChanged.exchange (false); }
    std::string getTextureName() const override { return textureName; }
    int getWidth() const override { return width.load(); }
    int getHeight() const override { return height.load(); }
    bool setWidth (int newWidth) override;
    bool setHeight (int newHeight) override;
    int getBytesPerPixel() const noexcept { return bytesPerPixel.load(); }
    bool isDeviceOpen() const;
    /** Whether a frame has reached the front buffer since the last load. */
    bool hasFrame() const noexcept { return frameReady.load(); }

protected:
    bool doOpen (const std::string& uri, bool flag) override;

private:
    void imageReceived (const CameraFrame& frame) override;
    bool openDevice (const std::string& name);
    bool resizeTexture (int w, int h);
    void closeDevice();
    /** Leaves the open cameras, closes the device, frees the texture and buffers. */
    void release();

    std::string deviceName, textureName;
    mutable std::mutex deviceLock; // the device, between the loading thread and the render thread
    std::unique_ptr<CameraDevice> device;
    std::mutex lock;                // the buffers and the texture size
    std::vector<std::uint8_t> front, back; // BGRA
    BgraTexture texture;
    bool frontIsNew = false;
    std::atomic<bool> frameReady { false };
    std::atomic<bool> textureChanged { false };
    std::atomic<int> width { 128 }, height { 128 }, bytesPerPixel { 4 };
    std::atomic<int> requestedWidth { -1 }, requestedHeight { -1 };

    JUCE_DECLARE_NON_COPYABLE (SourceCamera)
};

} // namespace video
