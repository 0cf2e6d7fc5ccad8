#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace video
{

/** What a poster waits on when it needs a render command done or answered. The poster and the
    queued copy of the command share it, so a poster that gives up waiting (or is gone) leaves
    nothing dangling: the render thread writes its answer into this object, which lives on until
    the last holder lets go. */
class CommandCompletion
{
public:
    enum class Outcome
    {
        pending,   ///< not handled yet
        handled,   ///< the render thread ran the command
        discarded  ///< the render thread stopped first: the command never ran
    };

    static std::shared_ptr<CommandCompletion> create() { return std::make_shared<CommandCompletion>(); }

    /** Render thread (the handler): stores the command's answer. */
    void setReply (const juce::var& value);

    /** Render thread: the command ran; wakes the poster. */
    void markHandled();

    /** Any thread: the command will never run; wakes the poster. The first outcome stays. */
    void markDiscarded();

    /** Poster: waits at most timeoutMs (-1: until an outcome). Returns the outcome then, pending
        when the time ran out. */
    Outcome wait (int timeoutMs);

    Outcome getOutcome() const noexcept { return outcome.load (std::memory_order_acquire); }

    /** Poster: the answer written so far (void when none). */
    juce::var getReply() const;

private:
    void finish (Outcome finalOutcome);

    juce::WaitableEvent event { true };
    std::atomic<Outcome> outcome { Outcome::pending };
    mutable std::mutex replyLock;
    juce::var reply;
};

} // namespace video
