#include "engine/audio/AudioStateRelay.h"

#include <algorithm>
#include <utility>

namespace marlowfen_engine
{

AudioStateRelay::Receiver::Receiver() { relay->add (*this); }
AudioStateRelay::Receiver::~Receiver() { relay->remove (*this); }

AudioStateRelay::~AudioStateRelay() { stopTimer(); }

void AudioStateRelay::add (Receiver& receiver)
{
    const juce::ScopedLock sl (registryLock);
    receivers.push_back (&receiver);
    if (! isTimerRunning())
        startTimer (periodMs);
}

void AudioStateRelay::remove (Receiver& receiver)
{
    const juce::ScopedLock sl (registryLock);
    const auto found = std::find (receivers.begin(), receivers.end(), &receiver);
    if (found == receivers.end())
        return;

    // A receiver may go while the relay calls receivers (a listener deleting a pad): its entry is
    // emptied, and swept once the collection ends.
    if (delivering)
    {
        *found = nullptr;
        removedWhileDelivering = true;
        return;
    }
    receivers.erase (found);
    if (receivers.empty())
        stopTimer();
}

void AudioStateRelay::deliverPending()
{
    const juce::ScopedLock sl (registryLock);
    delivering = true;
    // By index: a receiver made meanwhile is appended and heard in the same pass.
    for (size_t i = 0; i < receivers.size(); ++i)
        if (auto* receiver = receivers[i]; receiver != nullptr && receiver->raised.exchange (false, std::memory_order_acq_rel))
            receiver->handleRelayedState();
    delivering = false;

    if (std::exchange (removedWhileDelivering, false))
        receivers.erase (std::remove (receivers.begin(), receivers.end(), nullptr), receivers.end());
    if (receivers.empty())
        stopTimer();
}

} // namespace marlowfen_engine
