#pragma once

#include "mapping/Chip.h"
#include "mapping/ValuePins.h"
#include "mapping/mapped/PopupWindow.h"

#include <vector>

namespace mapped
{

/** Keeps the values stored into "input" with their times, for the oscilloscope: the last second
    and the value before it (older samples are dropped, they are never drawn). Any thread stores;
    the oscilloscope reads on the message thread. */
class NormalHistoryChip : public mapping::Chip
{
public:
    struct Sample
    {
        juce::int64 time;
        float value;
    };

    NormalHistoryChip();

    void process (mapping::ChipPin* changed) override;
    /** A copy of the samples, oldest first. */
    std::vector<Sample> getSamples() const;
    /** Adds a sample at a given time (the wall clock's when processing). */
    void addSample (juce::int64 time, float value);

    static PopupWindow* makeWindow (NormalHistoryChip& chip);
    static void windowClosed (NormalHistoryChip&) {}

    static constexpr juce::int64 spanMs = 1000;

private:
    mapping::NormalPin* const input = new mapping::NormalPin (this);
    mutable juce::CriticalSection lock;
    std::vector<Sample> samples;
};

} // namespace mapped
