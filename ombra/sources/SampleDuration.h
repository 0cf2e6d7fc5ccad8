/*
 * Wraps a sample count in a type that neither converts from nor to a plain integer implicitly,
 * which keeps durations apart from positions, and counts its live instances.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace ombra
{

/** A signed count of samples: the difference of two sample positions. */
class SampleDuration
{
public:
    explicit SampleDuration (juce::int64 samples = 0) noexcept : value (samples) { ++liveInstances; }
    // Written out because a defaulted copy would skip the increment while the destructor still
    // decrements. Assignment creates no object, so it can stay defaulted.
    SampleDuration (const SampleDuration& other) noexcept : value (other.value) { ++liveInstances; }
    SampleDuration& operator= (const SampleDuration& other) noexcept = default;
    ~SampleDuration() { --liveInstances; }

    juce::int64 get() const noexcept { return value; }
    SampleDuration abs() const noexcept { return SampleDuration (value < 0 ? -value : value); }
    SampleDuration operator-() const noexcept { return SampleDuration (-value); }

    static inline std::atomic<int> liveInstances { 0 };

private:
    juce::int64 value;
};

} // namespace ombra
