/*
 * Defines the singleton's instance and clears its pointer on destruction.
 */
#include "base/vice/SlowBlinker.h"

namespace vice
{

JUCE_IMPLEMENT_SINGLETON (SlowBlinker)

SlowBlinker::SlowBlinker() : Blinker (500) {}

SlowBlinker::~SlowBlinker()
{
    clearSingletonInstance();
}

} // namespace vice
