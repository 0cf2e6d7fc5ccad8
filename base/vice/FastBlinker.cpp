/*
 * Defines the shared 300 ms blinker, whose destructor clears the singleton pointer.
 */
#include "base/vice/FastBlinker.h"

namespace vice
{

JUCE_IMPLEMENT_SINGLETON (FastBlinker)

FastBlinker::FastBlinker() : Blinker (300) {}

FastBlinker::~FastBlinker()
{
    clearSingletonInstance();
}

} // namespace vice
