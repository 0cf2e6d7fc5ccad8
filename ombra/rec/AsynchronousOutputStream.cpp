/*
 * Turns writes and seeks into request objects, queued in call order, which performOneRequest takes
 * from the front and applies to the inner stream. queueLock guards the queue, position and
 * pendingBytes; writeLock is held while the inner stream is used. write and setPosition take only
 * queueLock, so a slow inner write does not hold them up. A refused request sets the failure flag,
 * and the queue carries on.
 */
#include "ombra/rec/AsynchronousOutputStream.h"

#include "ombra/rec/SharedAsynchronousOutputStreamThread.h"

namespace rec
{

class AsynchronousOutputStream::WriteRequest
{
public:
    virtual ~WriteRequest() = default;
    virtual bool isData() const = 0;
    virtual size_t getSize() const { return 0; }
    /** False when the inner stream refused the request. */
    virtual bool applyTo (juce::OutputStream& stream) = 0;
};

class AsynchronousOutputStream::DataRequest : public WriteRequest
{
public:
    DataRequest (const void* data, size_t numBytes) : bytes (data, numBytes) {}
    bool isData() const override { return true; }
    size_t getSize() const override { return bytes.getSize(); }
    bool applyTo (juce::OutputStream& stream) override { return stream.write (bytes.getData(), bytes.getSize()); }

private:
    juce::MemoryBlock bytes;
};

class AsynchronousOutputStream::PositionRequest : public WriteRequest
{
public:
    explicit PositionRequest (juce::int64 position) : target (position) {}
    bool isData() const override { return false; }
    bool applyTo (juce::OutputStream& stream) override { return stream.setPosition (target); }

private:
    juce::int64 target;
};

// innerStream must not be null, as its position is read here. Counting goes on from there: opened
// at byte 500, the stream reports 600 after a write of 100 bytes.
AsynchronousOutputStream::AsynchronousOutputStream (juce::OutputStream* innerStream, bool ownsInnerStream, FailureFlag failure)
    : OutputStreamDecorator (innerStream, ownsInnerStream),
      position (innerStream->getPosition()),
      failed (failure != nullptr ? std::move (failure) : std::make_shared<std::atomic<bool>> (false))
{
    ++liveInstances;
    // Comes last, when every member is built, because the shared thread may ask for requests from
    // here on.
    SharedAsynchronousOutputStreamThread::getInstance().registerStream (this);
}

AsynchronousOutputStream::~AsynchronousOutputStream()
{
    // The stream leaves the shared thread first, then performs the rest and flushes while the
    // queue and the inner stream still exist.
    SharedAsynchronousOutputStreamThread::getInstance().unregisterStream (this);
    performAll();
    flushInner();
    --liveInstances;
}

bool AsynchronousOutputStream::write (const void* data, size_t numBytes)
{
    // The copy is made before the lock is taken, so a large block does not keep other threads
    // waiting.
    auto request = std::make_unique<DataRequest> (data, numBytes);
    const juce::ScopedLock sl (queueLock);
    position += (juce::int64) numBytes;
    pendingBytes += (juce::int64) numBytes;
    requests.push_back (std::move (request));
    return true;
}

bool AsynchronousOutputStream::setPosition (juce::int64 target)
{
    auto request = std::make_unique<PositionRequest> (target);
    const juce::ScopedLock sl (queueLock);
    requests.push_back (std::move (request));
    position = target;
    return true;
}

juce::int64 AsynchronousOutputStream::getPosition()
{
    const juce::ScopedLock sl (queueLock);
    return position;
}

juce::int64 AsynchronousOutputStream::getPendingBytes() const
{
    const juce::ScopedLock sl (queueLock);
    return pendingBytes;
}

void AsynchronousOutputStream::flush()
{
    performAll();
    flushInner();
}

bool AsynchronousOutputStream::performOneRequest()
{
    // Held from taking the request until it is applied; otherwise two threads could take requests
    // 1 and 2 and apply 2 first. Where both locks are needed, writeLock comes before queueLock.
    const juce::ScopedLock written (writeLock);
    std::unique_ptr<WriteRequest> request;
    {
        const juce::ScopedLock sl (queueLock);
        if (requests.empty())
            return false;
        request = std::move (requests.front());
        requests.pop_front();
        // Counted off when taken, so zero pending bytes can still mean that a write is in
        // progress.
        pendingBytes -= (juce::int64) request->getSize();
    }

    if (! request->applyTo (getInner()))
        failed->store (true);
    // True also for a refused request, so performAll empties the queue even after a failure.
    return true;
}

void AsynchronousOutputStream::performAll()
{
    while (performOneRequest())
    {
    }
}

void AsynchronousOutputStream::flushInner()
{
    const juce::ScopedLock written (writeLock);
    getInner().flush();
    // A file stream reports a failed flush of its buffer only through its status.
    if (auto* file = dynamic_cast<juce::FileOutputStream*> (&getInner()); file != nullptr && file->getStatus().failed())
        failed->store (true);
}

} // namespace rec
