#pragma once

#include "base/vice/StoppableObject.h"

#include <juce_core/juce_core.h>

namespace vice
{

/** A StoppableObject over the should-exit flag of a juce::Thread, which it does not own. */
class StoppableThread final : public StoppableObject
{
public:
    explicit StoppableThread (juce::Thread& thread) noexcept : thread (&thread) {}

    /** Any thread. */
    bool shouldStop() override;

    /** Any thread. */
    void requestStop() override;

private:
    juce::Thread* thread;
};

} // namespace vice
