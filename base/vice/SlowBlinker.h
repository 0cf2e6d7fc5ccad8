#pragma once

#include "base/vice/Blinker.h"

namespace vice
{

/** The shared blinker of period 500 ms, created on first use and deleted at shutdown. */
class SlowBlinker : public Blinker, private juce::DeletedAtShutdown
{
public:
    ~SlowBlinker() override;

    // getInstance: any thread; null for a re-entrant call made while the instance is being created.
    JUCE_DECLARE_SINGLETON (SlowBlinker, false)

private:
    SlowBlinker();

    JUCE_LEAK_DETECTOR (SlowBlinker)
};

} // namespace vice
