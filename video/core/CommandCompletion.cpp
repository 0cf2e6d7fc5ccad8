/*
 * Carries one outcome and an optional reply from the render thread to a waiting poster: the
 * outcome in an atomic, the reply under a lock of its own.
 */
#include "video/core/CommandCompletion.h"

namespace video
{

void CommandCompletion::setReply (const juce::var& value)
{
    const std::lock_guard<std::mutex> guard (replyLock);
    reply = value;
}

void CommandCompletion::markHandled()
{
    finish (Outcome::handled);
}

void CommandCompletion::markDiscarded()
{
    finish (Outcome::discarded);
}

void CommandCompletion::finish (Outcome finalOutcome)
{
    auto expected = Outcome::pending;
    // Only the change away from pending succeeds, so markDiscarded after markHandled neither
    // alters the outcome nor signals again.
    if (outcome.compare_exchange_strong (expected, finalOutcome, std::memory_order_acq_rel))
        event.signal();
}

CommandCompletion::Outcome CommandCompletion::wait (int timeoutMs)
{
    event.wait (timeoutMs);
    return getOutcome();
}

juce::var CommandCompletion::getReply() const
{
    const std::lock_guard<std::mutex> guard (replyLock);
    return reply;
}

} // namespace video
