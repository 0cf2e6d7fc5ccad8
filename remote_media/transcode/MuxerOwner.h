#pragma once

namespace transcode
{

/** Told how far a muxer has come, and asked whether it keeps the sound file it copied. */
class MuxerOwner
{
public:
    virtual ~MuxerOwner() = default;

    /** progress from 0 to 1. */
    virtual void muxProgress (double progress) = 0;
    virtual bool keepAudioInput() = 0;
};

} // namespace transcode
