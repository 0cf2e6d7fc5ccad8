/*
 * Builds, copies and compares render commands. The public constructors for new commands all go
 * through the private one, which takes the argument count along with a fixed array of four.
 * Construction and copying raise a process-wide live count that destruction lowers.
 */
#include "video/core/ControlMessage.h"

#include <atomic>

namespace video
{

namespace control_message
{
// Relaxed order is enough for this counter: no other data is published through it.
std::atomic<int> liveCount { 0 };
} // namespace control_message

ControlMessage::ControlMessage (int targetIndex, int messageId, int count, std::array<juce::var, 4> arguments)
    : target (targetIndex), id (messageId), argCount (count), args (std::move (arguments))
{
    control_message::liveCount.fetch_add (1, std::memory_order_relaxed);
}

ControlMessage::ControlMessage (int t, int i) : ControlMessage (t, i, 0, {}) {}

ControlMessage::ControlMessage (int t, int i, const juce::var& a0) : ControlMessage (t, i, 1, { a0, {}, {}, {} }) {}

ControlMessage::ControlMessage (int t, int i, const juce::var& a0, const juce::var& a1)
    : ControlMessage (t, i, 2, { a0, a1, {}, {} })
{
}

ControlMessage::ControlMessage (int t, int i, const juce::var& a0, const juce::var& a1, const juce::var& a2)
    : ControlMessage (t, i, 3, { a0, a1, a2, {} })
{
}

ControlMessage::ControlMessage (int t, int i, const juce::var& a0, const juce::var& a1, const juce::var& a2,
                                const juce::var& a3)
    : ControlMessage (t, i, 4, { a0, a1, a2, a3 })
{
}

// The link is not copied: next keeps its null default, so a copy of a queued message starts
// outside the list.
ControlMessage::ControlMessage (const ControlMessage& other)
    : target (other.target), id (other.id), argCount (other.argCount), args (other.args), completion (other.completion)
{
    control_message::liveCount.fetch_add (1, std::memory_order_relaxed);
}

ControlMessage& ControlMessage::operator= (const ControlMessage& other)
{
    // Assignment leaves next alone, so a message keeps its place in a list, and the live count
    // stays as it is because no message came or went.
    target = other.target;
    id = other.id;
    argCount = other.argCount;
    args = other.args;
    completion = other.completion;
    return *this;
}

ControlMessage::~ControlMessage()
{
    control_message::liveCount.fetch_sub (1, std::memory_order_relaxed);
}

juce::var ControlMessage::getArg (int index) const
{
    // The bound is argCount, not the array's size: with two arguments, index 2 gives void although
    // args has four entries. A negative index gives void too.
    return juce::isPositiveAndBelow (index, argCount) ? args[(size_t) index] : juce::var();
}

void ControlMessage::reply (const juce::var& value) const
{
    if (completion != nullptr)
        completion->setReply (value);
}

bool ControlMessage::sameTargetAndId (const ControlMessage& other) const noexcept
{
    return id == other.id && target == other.target;
}

bool ControlMessage::lessThan (const ControlMessage& other) const noexcept
{
    // The id decides first and the target only between equal ids: id 1 for target 5 comes before
    // id 2 for target 0.
    return id != other.id ? id < other.id : target < other.target;
}

int ControlMessage::getLiveCount() noexcept
{
    return control_message::liveCount.load (std::memory_order_relaxed);
}

} // namespace video
