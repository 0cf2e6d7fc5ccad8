#pragma once

#include <juce_events/juce_events.h>

namespace vice
{

/** Makes the listener's weak reference now. JUCE's postMessage makes it lazily at a listener's
    first post, and two threads posting first at once race on making it. Call on the message thread
    before any other thread can post to the listener: in its constructor. */
inline void readyForPostsFromAnyThread (juce::MessageListener& listener)
{
    [[maybe_unused]] const juce::WeakReference<juce::MessageListener> reference (&listener);
}

} // namespace vice
