/*
 * Moves a cursor along the ranges that a MediaSource has played, using them up from the front. The
 * list belongs to the source, so setPosition, reset and advance change the same ranges that
 * rendering adds to and must run on the audio thread. Without a source, positions come back as 0.
 */
#include "ombra/sources/PlayerAudioCursor.h"

#include "ombra/sources/MediaSource.h"

namespace ombra
{

PlayerAudioCursor::PlayerAudioCursor (MediaSource* source) : mediaSource (source)
{
    ++liveInstances;
}

PlayerAudioCursor::~PlayerAudioCursor()
{
    --liveInstances;
}

juce::int64 PlayerAudioCursor::setPosition (juce::int64 position)
{
    if (mediaSource == nullptr)
        return 0;

    auto& ranges = mediaSource->getPlayedRanges();
    ranges.clear();
    ranges.push_back ({ position, 0 });
    return position;
}

juce::int64 PlayerAudioCursor::reset()
{
    return mediaSource != nullptr ? mediaSource->resetPlayedRanges() : 0;
}

bool PlayerAudioCursor::isEmpty()
{
    return mediaSource == nullptr || mediaSource->getPlayedRanges().empty();
}

juce::int64 PlayerAudioCursor::advance (int n)
{
    if (isEmpty())
        return 0;

    auto& ranges = mediaSource->getPlayedRanges();

    if (n == 0)
        return ranges.front().start;

    if (n < 0)
        return reset();

    juce::int64 sum = 0;

    for (auto r = ranges.begin(); r != ranges.end(); ++r)
    {
        sum += std::abs (r->length);

        if (sum < n)
            continue;

        // With {100, 50} and {0, 40} listed and n = 60, sum reaches 90 and over is 30: the cursor
        // lands on 10 and {10, 30} remains.
        const auto over = sum - n;
        const bool downwards = r->length < 0;
        const auto position = r->getEnd() + (downwards ? over : -over);
        *r = { position, downwards ? -over : over };
        ranges.erase (ranges.begin(), r);
        return position;
    }

    return reset();
}

} // namespace ombra
