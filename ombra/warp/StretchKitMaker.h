#pragma once

#include "ombra/warp/TimeStretchKit.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ombra
{

class ElastiqueStretcher;

/** The one "StretchKits" worker: makes the kits of stretchers prepared inside a device's callback
    lock (see DeviceLockedPrepare), where making them (tens of milliseconds each) would keep the
    device waiting, and deletes the kits those prepares gave up. Started on first use; stops with
    the process. */
class StretchKitMaker
{
public:
    static StretchKitMaker& get();
    ~StretchKitMaker();

    /** Queues the stretcher to be given kits as it last asked for them, and the kits it gave up for
        deleting; one whose owner plays meanwhile (inPlay) goes before those queued whose owners do not.
        Any thread but the audio thread; returns at once. */
    void request (ElastiqueStretcher& stretcher, std::vector<std::unique_ptr<TimeStretchKit>> givenUp, bool inPlay = false);
    /** Moves a queued stretcher before those whose owners do not play, once its owner plays; one not
        queued (its kits being made, or made) stays out. Any thread but the audio thread. */
    void hurry (ElastiqueStretcher& stretcher);
    /** Forgets the stretcher, waiting for kits being made for it: it is never touched again once
        this returns. Any thread but the audio thread and this worker. */
    void remove (ElastiqueStretcher& stretcher);

private:
    StretchKitMaker() = default;
    void run();
    /** Under the lock. */
    void moveBeforeThoseNotInPlay (std::vector<ElastiqueStretcher*>::iterator queued);

    std::mutex lock;
    std::condition_variable changed;
    // Those whose owners play first, in the order they came.
    std::vector<ElastiqueStretcher*> queue;
    size_t queuedInPlay = 0;
    std::vector<std::unique_ptr<TimeStretchKit>> retired;
    ElastiqueStretcher* busy = nullptr;
    bool stopping = false;
    std::thread worker;
};

} // namespace ombra
