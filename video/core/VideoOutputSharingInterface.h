#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Shares the video output's frames with other programs on this computer. Render thread only. */
class VideoOutputSharingInterface
{
public:
    virtual ~VideoOutputSharingInterface() = default;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool hasSender() const = 0;
    virtual bool isSending() const = 0;
    virtual bool hasFailed() const = 0;
    /** (Re)creates the sender; on failure hasFailed and getErrorText tell. */
    virtual void createSender() = 0;
    /** One frame of 32-bit pixels (B, G, R, A bytes), rows of stride bytes, top row first. */
    virtual void sendFrame (const juce::uint8* pixels, int width, int height, int stride) = 0;
    virtual void releaseSender() = 0;
    /** Closes and opens again; false. */
    virtual bool reset() = 0;
    /** Forgets the state without releasing the sender (the process is going). */
    virtual void discard() = 0;
    virtual juce::String getStatusText() const { return {}; }
    virtual juce::String getErrorText() const { return {}; }
};

} // namespace video
