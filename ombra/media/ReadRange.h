#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

namespace ombra
{

/** Splits a read request into leading silence (before the file), decoded samples and trailing silence
    (past the end), and writes the silences. */
struct ReadRange
{
    ReadRange (juce::int64 start, int count, juce::int64 length)
    {
        leading = start < 0 ? (int) std::min<juce::int64> (count, -start) : 0;
        position = std::max<juce::int64> (start, 0);
        decoded = count - leading;
        const auto beyond = position + decoded - std::max<juce::int64> (length, 0);
        trailing = beyond > 0 ? (int) std::min<juce::int64> (beyond, decoded) : 0;
        decoded -= trailing;
    }

    void writeSilences (int* const* destinations, int numDestinations, int offset) const
    {
        for (int c = 0; c < numDestinations; ++c)
        {
            if (destinations[c] == nullptr)
                continue;

            std::fill_n (destinations[c] + offset, leading, 0);
            std::fill_n (destinations[c] + offset + leading + decoded, trailing, 0);
        }
    }

    /** Zeros the decoded part from the given count of samples on (what could not be decoded). */
    void silenceFrom (int* const* destinations, int numDestinations, int offset, int done) const
    {
        for (int c = 0; c < numDestinations; ++c)
            if (destinations[c] != nullptr)
                std::fill_n (destinations[c] + offset + leading + done, decoded - done, 0);
    }

    int leading = 0, decoded = 0, trailing = 0;
    juce::int64 position = 0;
};

} // namespace ombra
