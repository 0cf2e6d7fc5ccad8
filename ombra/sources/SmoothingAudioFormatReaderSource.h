#pragma once

#include "ombra/sources/RegionFader.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace ombra
{

class ExtendedAudioFormatReader;

/** The bottom of a clip's chain: reads the file forwards and fades in over its first 256 samples and
    out over its last 256, so that starting at the file's start or running off its end never clicks. */
class SmoothingAudioFormatReaderSource : public juce::AudioFormatReaderSource
{
public:
    static constexpr int fadeLength = 256;

    SmoothingAudioFormatReaderSource (juce::AudioFormatReader* reader, bool deleteReader);
    ~SmoothingAudioFormatReaderSource() override;

    /** Audio thread, or the buffering thread below a buffering stage. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setSmoothing (bool shouldSmooth) noexcept { smoothing = shouldSmooth; }

    /** Where this source is read on the audio thread, a clip reader is read without waiting: data not
        loaded yet plays as silence instead of blocking. Set before playing. */
    void setReadsWithoutWaiting (bool shouldNotWait) noexcept { readsWithoutWaiting = shouldNotWait; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    void readWithoutWaiting (const juce::AudioSourceChannelInfo& info, juce::int64 position);

    bool smoothing = true;
    bool readsWithoutWaiting = false;
    ExtendedAudioFormatReader* const clipReader;
    RegionFader fader { fadeLength };
};

} // namespace ombra
