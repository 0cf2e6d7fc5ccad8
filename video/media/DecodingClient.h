#pragma once

#include <juce_core/juce_core.h>

namespace video
{

class SourceVideoClientImageCache;

/** What a decoder server pool reads of the video file source it decodes for. The position,
    iteration and direction are written by the render thread and read by the pool thread: atomics. */
class DecodingClient
{
public:
    /** Clip position in ms; -1 for none. */
    virtual double getPosition() const = 0;
    /** How often the clip has wrapped around. */
    virtual int getIteration() const = 0;
    virtual bool playsBackwards() const = 0;
    virtual double getDuration() const = 0;
    virtual double getFrameRate() const = 0;
    virtual int getPictureSize() const = 0;
    /** Held for reading around every decode call; the source's open holds it for writing. */
    virtual juce::ReadWriteLock& getDecodingLock() = 0;
    virtual SourceVideoClientImageCache& getImageCache() = 0;

protected:
    ~DecodingClient() = default;
};

} // namespace video
