#pragma once

#include "base/vice/Blinker.h"

namespace vice
{

/** The shared blinker of period 300 ms, created on first use and deleted at shutdown. */
class FastBlinker : public Blinker, private juce::DeletedAtShutdown
{
public:
    ~FastBlinker() override;

    // getInstance: any thread; null for a re-entrant call made while the instance is being created.
    JUCE_DECLARE_SINGLETON (FastBlinker, false)

private:
    FastBlinker();

    JUCE_LEAK_DETECTOR (FastBlinker)
};

} // namespace vice
