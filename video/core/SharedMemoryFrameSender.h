#pragma once

#include "video/core/VideoOutputSharingInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace video
{

/** Shares the output's frames through a POSIX shared-memory object that other programs map
    read-only: a header, then the newest frame's pixels. The header's sequence number is odd while
    a frame is written and even once it is whole, so a reader copies the pixels between two equal
    even readings. The object is named after the program and readable by the user alone; it is
    removed when the sender is released.

    Two failures in a row to create the object stop the attempts until the sender is released.
    Render thread only. */
class SharedMemoryFrameSender : public VideoOutputSharingInterface
{
public:
    /** What a reader finds at the start of the object. */
    struct Header
    {
        static constexpr std::uint32_t expectedMagic = 0x43574652; // "CWFR"
        std::uint32_t magic;
        std::uint32_t headerSize;
        std::atomic<std::uint32_t> sequence;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t stride;  ///< bytes a row, always width * 4
        std::uint64_t frames;  ///< frames sent since the object was made
    };

    /** senderName: the program's name (and its version's stage when it has one). */
    explicit SharedMemoryFrameSender (const juce::String& senderName);
    ~SharedMemoryFrameSender() override;

    /** The shared-memory object's name for a sender name: "/" and the name's letters, digits,
        '-' and '_' (others become '_'), at most 200 characters. */
    static juce::String objectNameFor (const juce::String& senderName);

    void open() override;
    void close() override;
    bool isOpen() const override { return state != nullptr; }
    bool hasSender() const override;
    bool isSending() const override { return hasSender(); }
    bool hasFailed() const override;
    void createSender() override;
    void sendFrame (const juce::uint8* pixels, int width, int height, int stride) override;
    void releaseSender() override;
    bool reset() override;
    void discard() override;
    juce::String getStatusText() const override { return statusText; }
    juce::String getErrorText() const override { return errorText; }

    /** Attempts to create the object since the sender last worked or was released. */
    int getAttempts() const;

private:
    struct State;
    struct Mapping;

    bool resizeTo (int width, int height);

    const juce::String objectName;
    std::unique_ptr<State> state;
    int width = 16;
    int height = 16;
    juce::String statusText, errorText;

    JUCE_DECLARE_NON_COPYABLE (SharedMemoryFrameSender)
};

} // namespace video
