#pragma once

#include "remote_media/transcode/MuxerOwner.h"

namespace transcode
{

/** What every muxer shares: who follows it and when it stops copying. */
class Muxer
{
public:
    /** When copying ends: when either input ended, when the sound ended, when the picture ended, or
        when both ended. */
    enum class EndRule { eitherEnded = 0, audioEnded = 1, videoEnded = 2, bothEnded = 3 };

    explicit Muxer (MuxerOwner* owner = nullptr, EndRule rule = EndRule::eitherEnded) : owner (owner), endRule (rule) {}

protected:
    bool shouldStop (bool audioEnded, bool videoEnded) const noexcept;
    void reportProgress (double progress);
    /** Tells the owner the copying is complete, when it was not told so yet. */
    void reportCompletion();
    bool keepsAudioInput() const { return owner == nullptr || owner->keepAudioInput(); }

private:
    MuxerOwner* const owner;
    const EndRule endRule;
    double reported = 0.0;
};

} // namespace transcode
