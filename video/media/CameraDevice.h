#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace video
{

/** One captured picture as a camera delivers it: rows of width × bytesPerPixel bytes, top row
    first; 3 bytes red, green, blue, or 4 bytes blue, green, red, alpha. */
struct CameraFrame
{
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 3;
};

/** An open camera. Its capture thread hands every frame to its listeners; once removeListener
    returns, that listener is never called again, so a listener may go away right after.

    Cameras are opened through the back end in use: the system's Video4Linux2 devices, or one
    that a test installs (setBackEnd). */
class CameraDevice
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The capture thread: copy what is needed and return quickly. */
        virtual void imageReceived (const CameraFrame& frame) = 0;
    };

    /** Opens camera `index` (from 0 in the order of the system's list), asking for a capture size
        within the bounds; null when there is no such camera or it cannot be opened. */
    using BackEnd = std::function<std::unique_ptr<CameraDevice> (int index, int minWidth, int minHeight, int maxWidth, int maxHeight)>;

    virtual ~CameraDevice() = default;

    /** The size and bytes per pixel of the frames the camera delivers (0 when it cannot say). */
    virtual int getFrameWidth() const = 0;
    virtual int getFrameHeight() const = 0;
    virtual int getBytesPerPixel() const = 0;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    static std::unique_ptr<CameraDevice> open (int index, int minWidth, int minHeight, int maxWidth, int maxHeight);
    /** The camera index a uri names: "device://" and a plain decimal number from 1 (the first
        camera, index 0); every "device://" in it is ignored. -1 for anything else. */
    static int indexOfUri (const std::string& uri);
    /** The uri without every "device://" in it (bytes, never text: it comes from outside). */
    static std::string deviceNameOf (const std::string& uri);
    /** Replaces the back end (null: the system's); returns the one it replaced. Any thread. */
    static BackEnd setBackEnd (BackEnd backEnd);

protected:
    /** The capture thread: hands the frame to every listener. */
    void deliver (const CameraFrame& frame);

private:
    std::mutex listenerLock; // held while frames are delivered
    std::vector<Listener*> listeners;
};

} // namespace video
