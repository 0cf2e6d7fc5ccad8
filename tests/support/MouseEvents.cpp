/*
 * Builds an event with no modifiers whose press time and position equal its own, so it reads as a
 * click without a drag.
 */
#include "tests/support/MouseEvents.h"

namespace test_support
{

juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, position, now, clicks, false);
}

} // namespace test_support
