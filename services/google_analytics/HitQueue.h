#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace google_analytics
{

/** One recorded hit: its parameters in order and when it was recorded. */
struct Hit
{
    juce::StringPairArray parameters;
    juce::int64 recordedMs = 0;
};

/** Intrusive multi-producer, single-consumer queue of hits: any thread pushes (an atomic exchange
    of the head, then a store of the link); only the sender thread pops. */
class HitQueue
{
public:
    HitQueue();
    ~HitQueue();

    /** Any thread. */
    void push (Hit hit);

    /** The consumer only. False when the queue is empty. A producer half-way through a push is
        waited for (by yielding), so a hit is never skipped. */
    bool pop (Hit& hit);

    /** The consumer only. */
    void clear();

private:
    struct Node
    {
        std::atomic<Node*> next { nullptr };
        Hit hit;
    };

    std::atomic<Node*> head;   // producers
    Node* tail;                // consumer
    Node stub;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HitQueue)
};

} // namespace google_analytics
