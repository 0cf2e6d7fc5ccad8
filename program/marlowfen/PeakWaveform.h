#pragma once

#include "maquillage/widgets/StylableAudioTimelineComponent.h"

#include <vector>

namespace marlowfen_program
{

/** A timeline's waveform: the lowest and highest sample of every 512 of the clip (all channels
    together), read off the message thread by a thread of its own and drawn as it comes. The
    reader stays its owner's: clear the waveform before the reader goes. Message thread, but for
    the reading. */
class PeakWaveform final : public maquillage::StylableAudioTimelineComponent::Waveform,
                           private juce::Thread
{
public:
    static constexpr int samplesPerPoint = 512;

    PeakWaveform();
    ~PeakWaveform() override;

    void setReader (juce::AudioFormatReader* reader, juce::int64 hash) override;
    /** Stops reading (waiting for the reading thread) and forgets the clip. */
    void clear();
    void drawChannels (juce::Graphics& g, juce::Rectangle<int> area, double startSeconds, double endSeconds,
                       float verticalZoom) override;
    double getTotalLength() const override;
    /** Whether every point of the clip is read. */
    bool isComplete() const;

private:
    struct Point
    {
        float low = 0.0f, high = 0.0f;
    };

    mutable juce::CriticalSection lock;
    juce::AudioFormatReader* reader = nullptr;
    std::vector<Point> points;   // sized for the whole clip when the reader comes
    int pointsRead = 0;
    double seconds = 0.0;

    void run() override;
};

} // namespace marlowfen_program
