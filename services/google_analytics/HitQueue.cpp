#include "services/google_analytics/HitQueue.h"

#include <thread>

namespace google_analytics
{

HitQueue::HitQueue() : head (&stub), tail (&stub) {}

HitQueue::~HitQueue()
{
    clear();
}

void HitQueue::push (Hit hit)
{
    auto* node = new Node();
    node->hit = std::move (hit);
    auto* previous = head.exchange (node, std::memory_order_acq_rel);
    previous->next.store (node, std::memory_order_release);
}

bool HitQueue::pop (Hit& hit)
{
    for (;;)
    {
        Node* first = tail;
        Node* next = first->next.load (std::memory_order_acquire);

        if (first == &stub)
        {
            if (next == nullptr)
            {
                if (head.load (std::memory_order_acquire) == &stub)
                    return false;

                std::this_thread::yield();   // a push has swapped the head but not linked yet
                continue;
            }

            tail = next;
            first = next;
            next = next->next.load (std::memory_order_acquire);
        }

        if (next != nullptr)
        {
            tail = next;
            hit = std::move (first->hit);
            delete first;
            return true;
        }

        if (head.load (std::memory_order_acquire) != first)
        {
            std::this_thread::yield();
            continue;
        }

        // The last node: put the stub behind it so it can be taken.
        stub.next.store (nullptr, std::memory_order_relaxed);
        auto* previous = head.exchange (&stub, std::memory_order_acq_rel);
        previous->next.store (&stub, std::memory_order_release);
    }
}

void HitQueue::clear()
{
    Hit dropped;

    while (pop (dropped)) {}
}

} // namespace google_analytics
