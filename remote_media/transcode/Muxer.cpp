/*
 * Decides when a derived muxer's copy loop stops and passes its progress on to the owner, if there
 * is one.
 */
#include "remote_media/transcode/Muxer.h"

namespace transcode
{

bool Muxer::shouldStop (bool audioEnded, bool videoEnded) const noexcept
{
    switch (endRule)
    {
        case EndRule::audioEnded: return audioEnded;
        case EndRule::videoEnded: return videoEnded;
        case EndRule::bothEnded: return audioEnded && videoEnded;
        case EndRule::eitherEnded: break;
    }

    return audioEnded || videoEnded;
}

void Muxer::reportProgress (double progress)
{
    // Reports are thinned to steps of a thousandth.
    if (owner == nullptr || progress - reported <= 0.001)
        return;

    reported = progress;
    owner->muxProgress (progress);
}

// Bypasses the thinning: after 0.9995 the step to 1.0 is too small for reportProgress, yet the
// owner still gets its final 1.0.
void Muxer::reportCompletion()
{
    if (owner != nullptr && reported < 1.0)
    {
        reported = 1.0;
        owner->muxProgress (1.0);
    }
}

} // namespace transcode
