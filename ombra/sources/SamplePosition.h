#pragma once

#include "ombra/sources/SampleDuration.h"

namespace ombra
{

/** A sample position. Its comparisons take the play direction: p precedes q when it comes first in
    play, so when p < q forwards and when p > q backwards. */
class SamplePosition
{
public:
    explicit SamplePosition (juce::int64 samples = 0) noexcept : value (samples) { ++liveInstances; }
    SamplePosition (const SamplePosition& other) noexcept : value (other.value) { ++liveInstances; }
    SamplePosition& operator= (const SamplePosition& other) noexcept = default;
    ~SamplePosition() { --liveInstances; }

    juce::int64 get() const noexcept { return value; }

    SamplePosition operator+ (const SampleDuration& d) const noexcept { return SamplePosition (value + d.get()); }
    SamplePosition operator- (const SampleDuration& d) const noexcept { return SamplePosition (value - d.get()); }
    SampleDuration operator- (const SamplePosition& other) const noexcept { return SampleDuration (value - other.value); }

    /** Moves by the duration in the play direction. */
    SamplePosition moved (const SampleDuration& d, bool reversed) const noexcept { return reversed ? *this - d : *this + d; }

    bool precedes (const SamplePosition& q, bool reversed) const noexcept { return reversed ? value > q.value : value < q.value; }
    bool precedesOrEquals (const SamplePosition& q, bool reversed) const noexcept { return value == q.value || precedes (q, reversed); }
    bool follows (const SamplePosition& q, bool reversed) const noexcept { return q.precedes (*this, reversed); }
    bool followsOrEquals (const SamplePosition& q, bool reversed) const noexcept { return q.precedesOrEquals (*this, reversed); }

    static inline std::atomic<int> liveInstances { 0 };

private:
    juce::int64 value;
};

} // namespace ombra
