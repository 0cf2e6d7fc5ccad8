#pragma once

#include "mapping/mapped/NormalHistoryChip.h"

namespace mapped
{

/** The oscilloscope: the last second of a normal value as a step trace over a dashed grid, time
    running from the right edge (now) to the left. Redrawn on every tick of a 1 ms timer. */
class HistoryComponent : public juce::Component, private juce::Timer
{
public:
    explicit HistoryComponent (NormalHistoryChip& chip);

    void paint (juce::Graphics& g) override;
    /** The trace for the samples at a time, in a component of that size. */
    static juce::Path makeTrace (const std::vector<NormalHistoryChip::Sample>& samples, juce::int64 now, int width, int height);

private:
    NormalHistoryChip& history;

    void timerCallback() override { repaint(); }
};

} // namespace mapped
