/*
 * Runs one background worker over a queue of stretchers and a list of discarded kits. Requests
 * fill both under the lock and signal the condition; each round of the worker takes one stretcher
 * and all discarded kits, then handles them with the lock released. The first queuedInPlay entries
 * of the queue are the ones in play, so every insertion, move and erase must keep that count
 * right.
 */
#include "ombra/warp/StretchKitMaker.h"

#include "ombra/warp/ElastiqueStretcher.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace ombra
{

StretchKitMaker& StretchKitMaker::get()
{
    static StretchKitMaker maker;
    return maker;
}

StretchKitMaker::~StretchKitMaker()
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable())
        worker.join();
}

void StretchKitMaker::request (ElastiqueStretcher& stretcher, std::vector<std::unique_ptr<TimeStretchKit>> givenUp, bool inPlay)
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        // One in the queue serves any number of requests: kits are made as the stretcher asks when their turn comes.
        const auto queued = std::find (queue.begin(), queue.end(), &stretcher);
        // With [A, B, C] queued and a count of 1, an in-play D gives [A, D, B, C] and a count of
        // 2.
        if (queued == queue.end())
            queue.insert (inPlay ? queue.begin() + (std::ptrdiff_t) queuedInPlay++ : queue.end(), &stretcher);
        else if (inPlay)
            moveBeforeThoseNotInPlay (queued);
        for (auto& kit : givenUp)
            retired.push_back (std::move (kit));
        if (! worker.joinable())
            worker = std::thread ([this] { run(); });
    }
    changed.notify_all();
}

void StretchKitMaker::hurry (ElastiqueStretcher& stretcher)
{
    const std::lock_guard<std::mutex> hold (lock);
    if (const auto queued = std::find (queue.begin(), queue.end(), &stretcher); queued != queue.end())
        moveBeforeThoseNotInPlay (queued);
}

void StretchKitMaker::moveBeforeThoseNotInPlay (std::vector<ElastiqueStretcher*>::iterator queued)
{
    // An entry already in the front part keeps its place; otherwise the rotation shifts those
    // between back by one, keeping their order.
    if ((size_t) (queued - queue.begin()) >= queuedInPlay)
        std::rotate (queue.begin() + (std::ptrdiff_t) queuedInPlay++, queued, queued + 1);
}

void StretchKitMaker::remove (ElastiqueStretcher& stretcher)
{
    std::unique_lock<std::mutex> hold (lock);
    if (const auto queued = std::find (queue.begin(), queue.end(), &stretcher); queued != queue.end())
    {
        if ((size_t) (queued - queue.begin()) < queuedInPlay)
            --queuedInPlay;
        queue.erase (queued);
    }
    // Waiting releases the lock, which the worker needs to clear busy.
    changed.wait (hold, [&] { return busy != &stretcher; });
}

void StretchKitMaker::run()
{
    juce::Thread::setCurrentThreadName ("StretchKits");
    std::unique_lock<std::mutex> hold (lock);
    for (;;)
    {
        changed.wait (hold, [this] { return stopping || ! queue.empty() || ! retired.empty(); });
        if (stopping)
            return;

        auto givenUp = std::move (retired);
        // A moved-from vector has no guaranteed content, and the wait above tests it for
        // emptiness.
        retired.clear();
        if (! queue.empty())
        {
            // Set under the same lock as the erase, so remove() finds the stretcher either queued
            // or busy.
            busy = queue.front();
            queue.erase (queue.begin());
            queuedInPlay -= queuedInPlay > 0 ? 1 : 0;
        }

        hold.unlock();
        givenUp.clear();
        if (busy != nullptr)
            busy->makeRequestedKits();
        hold.lock();

        busy = nullptr;
        changed.notify_all();
    }
}

} // namespace ombra
