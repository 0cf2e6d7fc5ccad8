#pragma once

#include "ombra/sources/AudioCursor.h"

#include <atomic>

namespace ombra
{

class MediaSource;

/** The cursor over a media source's played ranges: advancing it consumes them from the front. With no
    media source it stands at 0 and is empty. Audio thread, between the media source's blocks. */
class PlayerAudioCursor final : public AudioCursor
{
public:
    explicit PlayerAudioCursor (MediaSource* mediaSource = nullptr);
    ~PlayerAudioCursor();

    /** Not owned; may be null. */
    void setMediaSource (MediaSource* newMediaSource) noexcept { mediaSource = newMediaSource; }

    juce::int64 advance (int sampleCount) override;
    juce::int64 setPosition (juce::int64 position) override;
    juce::int64 reset() override;
    bool isEmpty() override;

    static inline std::atomic<int> liveInstances { 0 };

private:
    MediaSource* mediaSource;
};

} // namespace ombra
