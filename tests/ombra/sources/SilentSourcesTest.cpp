/*
 * Checks that the shared silent sources write zeros to exactly the block asked for and ignore
 * attempts to move or reverse them. The loop runs all three through their common base class; the
 * rest sets state on the two positionable ones and reads back the defaults.
 */
#include "ombra/sources/SilentAudioSource.h"
#include "ombra/sources/SilentPositionableAudioSource.h"
#include "ombra/sources/SilentReversibleAudioSource.h"

#include <gtest/gtest.h>

namespace silent_sources_test
{

TEST (SilentSources, EachClearsOnlyItsBlockAndNeverMoves)
{
    std::vector<juce::AudioSource*> sources { &ombra::getSilentAudioSource(), &ombra::getSilentPositionableAudioSource(),
                                              &ombra::getSilentReversibleAudioSource() };

    for (auto* source : sources)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.applyGain (0.0f);
        // The two markers lie outside samples 8 to 39, the first block asked for. Writing them
        // also drops the buffer's cleared flag, so finding it set below is the source's doing.
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 63, 1.0f);
        source->getNextAudioBlock ({ &buffer, 8, 32 });
        EXPECT_EQ (buffer.getSample (0, 0), 1.0f) << "outside the block";
        EXPECT_EQ (buffer.getSample (1, 63), 1.0f);
        EXPECT_EQ (buffer.getMagnitude (8, 32), 0.0f);

        source->getNextAudioBlock ({ &buffer, 0, 64 });
        EXPECT_TRUE (buffer.hasBeenCleared()) << "a whole-buffer block marks it silent";
    }

    auto& reversible = ombra::getSilentReversibleAudioSource();
    // Callers share this one object, so a setting that stuck would show up for its other users.
    reversible.setReversed (true);
    reversible.setNextReadPosition (1000);
    EXPECT_FALSE (reversible.isReversed());
    EXPECT_EQ (reversible.getNextReadPosition(), 0);
    EXPECT_EQ (reversible.getTotalLength(), 0);
    EXPECT_EQ (&reversible, &ombra::getSilentReversibleAudioSource()) << "one instance";

    auto& positionable = ombra::getSilentPositionableAudioSource();
    positionable.setNextReadPosition (1000);
    EXPECT_EQ (positionable.getNextReadPosition(), 0);
    EXPECT_FALSE (positionable.isLooping());
}

} // namespace silent_sources_test
