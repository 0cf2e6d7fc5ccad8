/*
 * Copies video frames into a named POSIX shared-memory object, making it on demand and remaking it
 * when the frame size changes. State exists between open and close, and without it createSender
 * and sendFrame do nothing. sendFrame is the main path: it retries after a failure, calls resizeTo
 * for a new size, then copies the rows between two steps of the header's sequence number. A
 * Mapping owns both the object's name and its memory, so destroying one removes both.
 */
#include "video/core/SharedMemoryFrameSender.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace video
{

/** One mapping of the shared-memory object, removed with it. */
struct SharedMemoryFrameSender::Mapping
{
    Mapping (const juce::String& objectName, size_t bytes) : name (objectName)
    {
        const int fd = shm_open (name.toRawUTF8(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        if (ftruncate (fd, (off_t) bytes) == 0)
        {
            void* mapped = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (mapped != MAP_FAILED)
            {
                address = mapped;
                size = bytes;
            }
        }
        ::close (fd);
        // The mapping outlives the descriptor, so that is closed either way. Without a mapping the
        // name is removed here, since the destructor skips a null address.
        if (address == nullptr)
            shm_unlink (name.toRawUTF8());
    }

    ~Mapping()
    {
        if (address == nullptr)
            return;
        munmap (address, size);
        shm_unlink (name.toRawUTF8());
    }

    Header& header() const { return *static_cast<Header*> (address); }
    juce::uint8* pixels() const { return static_cast<juce::uint8*> (address) + sizeof (Header); }

    const juce::String name;
    void* address = nullptr;
    size_t size = 0;

    JUCE_DECLARE_NON_COPYABLE (Mapping)
};

struct SharedMemoryFrameSender::State
{
    std::unique_ptr<Mapping> sender;
    bool failed = false;
    int attempts = 0;
};

namespace shared_memory_frame_sender
{
size_t bytesFor (int width, int height)
{
    // The factors are widened to size_t before they are multiplied, so a large frame does not
    // overflow int: 1920 x 1080 gives 8,294,400 bytes after the header.
    return sizeof (SharedMemoryFrameSender::Header) + (size_t) width * (size_t) height * 4;
}
} // namespace shared_memory_frame_sender

SharedMemoryFrameSender::SharedMemoryFrameSender (const juce::String& senderName) : objectName (objectNameFor (senderName))
{
}

SharedMemoryFrameSender::~SharedMemoryFrameSender()
{
    close();
}

juce::String SharedMemoryFrameSender::objectNameFor (const juce::String& senderName)
{
    juce::String name ("/");
    for (auto c : senderName.substring (0, 200))
    {
        // isLetterOrDigit accepts letters beyond ASCII too, hence the test for c < 128: "My App é"
        // becomes "/My_App__".
        const bool kept = (c < 128 && juce::CharacterFunctions::isLetterOrDigit (c)) || c == '-' || c == '_';
        name << (kept ? juce::String::charToString (c) : juce::String ("_"));
    }
    return name;
}

void SharedMemoryFrameSender::open()
{
    if (state == nullptr)
        state = std::make_unique<State>();
}

void SharedMemoryFrameSender::close()
{
    state.reset();
}

bool SharedMemoryFrameSender::hasSender() const
{
    return state != nullptr && state->sender != nullptr;
}

bool SharedMemoryFrameSender::hasFailed() const
{
    return state != nullptr && state->failed;
}

int SharedMemoryFrameSender::getAttempts() const
{
    return state != nullptr ? state->attempts : 0;
}

bool SharedMemoryFrameSender::resizeTo (int newWidth, int newHeight)
{
    // The old mapping must go before the new one is made: its destructor unlinks the shared name,
    // and run later it would take the new object's name away. A failure therefore leaves no
    // sender, while width and height keep their values.
    state->sender.reset(); // a reader keeps its old mapping; the new object replaces the name
    auto mapping = std::make_unique<Mapping> (objectName, shared_memory_frame_sender::bytesFor (newWidth, newHeight));
    if (mapping->address == nullptr)
        return false;
    auto& header = mapping->header();
    header.magic = Header::expectedMagic;
    header.headerSize = (std::uint32_t) sizeof (Header);
    header.sequence.store (0);
    header.width = (std::uint32_t) newWidth;
    header.height = (std::uint32_t) newHeight;
    header.stride = (std::uint32_t) newWidth * 4;
    header.frames = 0;
    state->sender = std::move (mapping);
    width = newWidth;
    height = newHeight;
    return true;
}

void SharedMemoryFrameSender::createSender()
{
    if (state == nullptr)
        return;
    state->failed = false;
    state->attempts = 0;
    // The size is the last one that worked, 16 x 16 at first; sendFrame remakes the object when
    // its frame differs.
    const bool ok = resizeTo (width, height);
    state->failed = ! ok;
    statusText = {};
    errorText = ok ? juce::String() : TRANS ("Output sharing is not supported on your system");
}

void SharedMemoryFrameSender::sendFrame (const juce::uint8* pixels, int frameWidth, int frameHeight, int stride)
{
    if (state == nullptr || pixels == nullptr || frameWidth < 1 || frameHeight < 1 || stride < frameWidth * 4)
        return;
    if (state->failed)
    {
        if (state->attempts > 1)
            return;
        // createSender zeroes the count, so it is saved here and put back one higher. While the
        // retries fail, attempts goes to 1 and then 2, after which frames are dropped until the
        // count is cleared.
        const int attempts = state->attempts;
        createSender();
        state->attempts = attempts + 1;
        if (state->failed)
            return;
    }
    if ((frameWidth != width || frameHeight != height || state->sender == nullptr) && ! resizeTo (frameWidth, frameHeight))
    {
        state->failed = true;
        return;
    }
    auto& mapping = *state->sender;
    auto& header = mapping.header();
    header.sequence.fetch_add (1, std::memory_order_acq_rel); // odd: a frame is being written
    // Rows are packed as they are copied: at width 100 and stride 512, row 2 is read from byte
    // 1024 and written at byte 800.
    for (int row = 0; row < frameHeight; ++row)
        std::memcpy (mapping.pixels() + (size_t) row * (size_t) frameWidth * 4, pixels + (size_t) row * (size_t) stride,
                     (size_t) frameWidth * 4);
    ++header.frames;
    header.sequence.fetch_add (1, std::memory_order_release); // even: whole
}

void SharedMemoryFrameSender::releaseSender()
{
    if (state == nullptr)
        return;
    state->sender.reset();
    state->failed = false;
    state->attempts = 0;
}

bool SharedMemoryFrameSender::reset()
{
    close();
    open();
    return false;
}

void SharedMemoryFrameSender::discard()
{
    // Letting go of the pointer skips ~Mapping, so neither munmap nor shm_unlink runs and the name
    // stays in place.
    if (state != nullptr)
        state->sender.release(); // deliberately leaked: the process is going
    state.reset();
}

} // namespace video
