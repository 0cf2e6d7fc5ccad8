#pragma once

#include "ombra/rec/OutputStreamDecorator.h"

#include <atomic>
#include <deque>
#include <memory>

namespace rec
{

/** An output stream that only queues its writes and seeks, answering position questions from its
    own count; the shared writing thread performs them on the inner stream, one request per stream
    per pass, so that the caller never waits for the disk. Destruction performs what is still queued
    on the destroying thread, so the inner stream is complete when this stream is gone.

    A request that fails on the inner stream (a full disk, a failed seek, a failed flush of a file)
    marks the stream failed; the caller learns it from hasFailed or from the shared failure flag it
    may hand over, which outlives the stream. */
class AsynchronousOutputStream : public OutputStreamDecorator
{
public:
    using FailureFlag = std::shared_ptr<std::atomic<bool>>;

    /** Registers with the shared writing thread, creating it when needed. */
    AsynchronousOutputStream (juce::OutputStream* innerStream, bool ownsInnerStream, FailureFlag failure = {});
    ~AsynchronousOutputStream() override;

    /** Queue a copy of the bytes; always true. Any thread. */
    bool write (const void* data, size_t numBytes) override;
    /** Queues the seek; always true. Any thread. */
    bool setPosition (juce::int64 target) override;
    juce::int64 getPosition() override;
    /** Performs every queued request now, then flushes the inner stream. */
    void flush() override;

    /** Performs the oldest queued request, if any; false when nothing was queued. Any thread. */
    bool performOneRequest();

    juce::int64 getPendingBytes() const;
    bool hasFailed() const noexcept { return failed->load(); }

    static inline std::atomic<int> liveInstances { 0 };

private:
    class WriteRequest;
    class DataRequest;
    class PositionRequest;

    juce::CriticalSection queueLock, writeLock;
    juce::int64 position = 0, pendingBytes = 0;
    std::deque<std::unique_ptr<WriteRequest>> requests;
    FailureFlag failed;

    void performAll();
    void flushInner();
};

} // namespace rec
