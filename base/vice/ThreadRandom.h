#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

/** The calling thread's own random number generator, randomly seeded. Any thread: unlike
    juce::Random::getSystemRandom(), one shared object without a lock, it never races. */
inline juce::Random& threadRandom()
{
    thread_local juce::Random random;
    return random;
}

} // namespace vice
