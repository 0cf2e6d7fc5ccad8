/*
 * Captures pictures from Video4Linux2 devices through buffers shared with the driver. open picks a
 * device by its place in listDevices; start then agrees on a format, maps the buffers, starts the
 * stream and lastly the capture thread. That thread takes filled buffers, turns them into RGB and
 * delivers them until the destructor sets closing. A start that fails part-way leaves the clean-up
 * to the destructor, which releases only what was acquired.
 */
#include "video/media/CameraDeviceV4l2.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace video
{

namespace camera_device_v4l2
{
constexpr unsigned numBuffers = 4;

// Repeats a request that a signal interrupted, so that a signal is not taken for a device failure.
int control (int fd, unsigned long request, void* argument)
{
    int result;
    do
        result = ioctl (fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

bool canCapture (int fd)
{
    v4l2_capability capability {};
    if (control (fd, VIDIOC_QUERYCAP, &capability) != 0)
        return false;
    // One camera may have several device nodes. capabilities describes the whole device and
    // device_caps this node alone, so a node that cannot capture is not mistaken for one that can.
    const auto caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps : capability.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0 && (caps & V4L2_CAP_STREAMING) != 0;
}

/** The number of a "videoN" name; -1 for other names. */
int numberOf (const std::string& name)
{
    // At most four digits, which keeps stoi in range: "video12" gives 12, "video" and "video12345"
    // give -1.
    if (name.size() <= 5 || name.compare (0, 5, "video") != 0 || name.size() > 9
        || ! std::all_of (name.begin() + 5, name.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi (name.substr (5));
}

std::uint8_t clamp (int value)
{
    return (std::uint8_t) std::clamp (value, 0, 255);
}
} // namespace camera_device_v4l2

std::vector<std::string> CameraDeviceV4l2::listDevices()
{
    using namespace camera_device_v4l2;
    std::vector<std::pair<int, std::string>> found;
    std::error_code error;
    // With the error code passed, a /dev that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator ("/dev", error))
        if (const int number = numberOf (entry.path().filename().string()); number >= 0)
        {
            const int fd = ::open (entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat status {};
            // Checked on the open descriptor, so the answer concerns the very file that was
            // opened.
            if (fstat (fd, &status) == 0 && S_ISCHR (status.st_mode) && canCapture (fd))
                found.emplace_back (number, entry.path().string());
            ::close (fd);
        }
    // Sorted by number, because the position is the camera index: as text, "video10" would come
    // before "video2".
    std::sort (found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [number, path] : found)
        paths.push_back (std::move (path));
    return paths;
}

std::unique_ptr<CameraDevice> CameraDeviceV4l2::open (int index, int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    // Listed afresh for each open, so an index may mean another camera once devices have come or
    // gone.
    const auto devices = listDevices();
    if (index < 0 || index >= (int) devices.size())
        return nullptr;
    std::unique_ptr<CameraDeviceV4l2> camera (new CameraDeviceV4l2());
    if (! camera->start (devices[(size_t) index], minWidth, minHeight, maxWidth, maxHeight))
        return nullptr;
    return camera;
}

bool CameraDeviceV4l2::start (const std::string& path, int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    using namespace camera_device_v4l2;
    fd = ::open (path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ! canCapture (fd))
        return false;
    for (const auto format : { (std::uint32_t) V4L2_PIX_FMT_YUYV, (std::uint32_t) V4L2_PIX_FMT_RGB24 })
    {
        v4l2_format asked {};
        asked.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        asked.fmt.pix.width = (std::uint32_t) maxWidth;
        asked.fmt.pix.height = (std::uint32_t) maxHeight;
        asked.fmt.pix.pixelformat = format;
        asked.fmt.pix.field = V4L2_FIELD_NONE;
        // A driver may report success and still put another format in place of the one asked for,
        // hence the comparison. It also writes back the size it chose.
        if (control (fd, VIDIOC_S_FMT, &asked) != 0 || asked.fmt.pix.pixelformat != format)
            continue;
        width = (int) asked.fmt.pix.width;
        height = (int) asked.fmt.pix.height;
        pixelFormat = format;
        break;
    }
    // The driver chooses the size: one outside the bounds is refused, and so is a padded row.
    const auto bytesPerPixel = pixelFormat == V4L2_PIX_FMT_YUYV ? 2 : 3;
    v4l2_format current {};
    current.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // A pixelFormat of 0 means neither format was granted. YUYV stores pixels in pairs, so its
    // width must be even. Rows must follow each other without gaps, as the conversion reads the
    // picture in one run: 640 YUYV pixels need exactly 1280 bytes a line.
    if (pixelFormat == 0 || (pixelFormat == V4L2_PIX_FMT_YUYV && width % 2 != 0) || width < minWidth || width > maxWidth || height < minHeight || height > maxHeight
        || control (fd, VIDIOC_G_FMT, &current) != 0 || current.fmt.pix.bytesperline != (std::uint32_t) (width * bytesPerPixel))
        return false;
    if (! mapBuffers())
        return false;
    auto type = (int) V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (control (fd, VIDIOC_STREAMON, &type) != 0)
        return false;
    // Sized before the thread starts, since the thread writes into it without a lock.
    rgb.resize ((size_t) width * (size_t) height * 3);
    thread = std::thread ([this] { capture(); });
    return true;
}

bool CameraDeviceV4l2::mapBuffers()
{
    using namespace camera_device_v4l2;
    v4l2_requestbuffers request {};
    request.count = numBuffers;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (control (fd, VIDIOC_REQBUFS, &request) != 0 || request.count == 0)
        return false;
    // The driver may grant another number of buffers than asked for, so its count is used.
    for (unsigned i = 0; i < request.count; ++i)
    {
        v4l2_buffer buffer {};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (control (fd, VIDIOC_QUERYBUF, &buffer) != 0)
            return false;
        void* start = mmap (nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, buffer.m.offset);
        if (start == MAP_FAILED)
            return false;
        // Recorded before queueing, so the destructor unmaps it even if queueing fails. Its place
        // in the list equals the driver's index, which capture relies on.
        buffers.push_back ({ start, buffer.length });
        if (control (fd, VIDIOC_QBUF, &buffer) != 0)
            return false;
    }
    return true;
}

CameraDeviceV4l2::~CameraDeviceV4l2()
{
    // The thread must end before the buffers are unmapped and the descriptor closed, because it
    // uses both. Joining waits for the current poll, up to 100 ms, or for a delivery under way.
    closing = true;
    if (thread.joinable())
        thread.join();
    if (fd >= 0)
    {
        auto type = (int) V4L2_BUF_TYPE_VIDEO_CAPTURE;
        camera_device_v4l2::control (fd, VIDIOC_STREAMOFF, &type);
    }
    for (const auto& buffer : buffers)
        munmap (buffer.start, buffer.length);
    if (fd >= 0)
        ::close (fd);
}

void CameraDeviceV4l2::capture()
{
    using namespace camera_device_v4l2;
    while (! closing.load())
    {
        pollfd waiting { fd, POLLIN, 0 };
        // The timeout lets the loop look at closing even when no frames come.
        if (poll (&waiting, 1, 100) <= 0 || (waiting.revents & POLLIN) == 0)
        {
            if ((waiting.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                return; // unplugged
            continue;
        }
        v4l2_buffer buffer {};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (control (fd, VIDIOC_DQBUF, &buffer) != 0)
            continue;
        // The length is limited to the mapped size, so a larger reported count cannot lead past
        // the mapping. A buffer marked faulty is not delivered but still goes back.
        if (buffer.index < buffers.size() && (buffer.flags & V4L2_BUF_FLAG_ERROR) == 0)
            deliverBuffer (buffers[buffer.index], std::min ((size_t) buffer.bytesused, buffers[buffer.index].length));
        // Returned only after delivery, since the driver may overwrite a queued buffer. Buffers
        // that were not returned would soon leave it none to fill.
        control (fd, VIDIOC_QBUF, &buffer);
    }
}

void CameraDeviceV4l2::deliverBuffer (const Buffer& buffer, size_t bytesUsed)
{
    const auto* data = static_cast<const std::uint8_t*> (buffer.start);
    const auto pixels = (size_t) width * (size_t) height;
    // A 640 x 480 YUYV frame must have at least 614400 bytes.
    if (pixelFormat == V4L2_PIX_FMT_YUYV && bytesUsed >= pixels * 2)
        convertYuyv (data, rgb.data(), width, height);
    else if (pixelFormat == V4L2_PIX_FMT_RGB24 && bytesUsed >= pixels * 3)
        std::memcpy (rgb.data(), data, pixels * 3);
    else
        return; // a short frame: dropped
    // The frame points into rgb, which the next frame overwrites.
    deliver ({ rgb.data(), width, height, 3 });
}

void CameraDeviceV4l2::convertYuyv (const std::uint8_t* yuyv, std::uint8_t* out, int width, int height)
{
    using camera_device_v4l2::clamp;
    // BT.601 with studio swing, in integers scaled by 256.
    const auto pixels = (size_t) width * (size_t) height;
    // Four bytes hold two pixels: brightness, u, brightness, v. Both pixels share u and v.
    for (size_t i = 0; i + 1 < pixels; i += 2, yuyv += 4)
    {
        const int u = yuyv[1] - 128, v = yuyv[3] - 128;
        for (size_t k = 0; k < 2; ++k, out += 3)
        {
            // Brightness runs from 16 to 235. With neutral colour, 235 gives 298 * 219 = 65262,
            // and (65262 + 128) >> 8 = 255; 16 gives 0.
            const int c = 298 * (yuyv[k * 2] - 16);
            // Adding 128 rounds to the nearest value. Strong colours can leave 0..255, so each
            // result is clamped.
            out[0] = clamp ((c + 409 * v + 128) >> 8);
            out[1] = clamp ((c - 100 * u - 208 * v + 128) >> 8);
            out[2] = clamp ((c + 516 * u + 128) >> 8);
        }
    }
}

} // namespace video
