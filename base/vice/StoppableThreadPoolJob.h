#pragma once

#include "base/vice/StoppableObject.h"

#include <juce_core/juce_core.h>

namespace vice
{

/** A StoppableObject over the should-exit flag of a juce::ThreadPoolJob, which it does not own. */
class StoppableThreadPoolJob final : public StoppableObject
{
public:
    explicit StoppableThreadPoolJob (juce::ThreadPoolJob& job) noexcept : job (&job) {}

    /** Any thread. */
    bool shouldStop() override;

    /** Any thread. */
    void requestStop() override;

private:
    juce::ThreadPoolJob* job;
};

} // namespace vice
