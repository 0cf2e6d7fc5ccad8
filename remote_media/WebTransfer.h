#pragma once

#include "remote_media/FormRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <string>

namespace remote_media
{

/** One HTTPS exchange through libcurl, read as a stream: the request goes out (its body in chunks
    of at most 1024 bytes, with a progress report after each), the answer's status and headers are
    known once open() returns, and the body is pulled by read(). Follows up to 5 redirects, https
    only; an Authorization header never follows a redirect to another host, and is never sent to a
    host the web policy does not allow.

    One thread uses it at a time; cancel() may come from any thread. */
class WebTransfer : public juce::InputStream
{
public:
    /** Bytes sent so far and the total; false stops the sending. Called on the transfer's thread. */
    using Progress = std::function<bool (juce::int64 sent, juce::int64 total)>;

    enum class Outcome { pending, open, failed, refused, cancelled };

    WebTransfer (WireRequest request, int connectTimeoutMs, Progress progress = nullptr);
    ~WebTransfer() override;

    /** Sends the request and waits for the answer's head. True when an answer came (any status). */
    bool open();

    /** Any thread: the transfer ends at its next step and reports itself cancelled. */
    void cancel() noexcept { cancelRequested.store (true); }

    Outcome getOutcome() const noexcept { return outcome; }
    int getStatusCode() const noexcept { return statusCode; }
    const juce::StringPairArray& getResponseHeaders() const noexcept { return responseHeaders; }
    /** Whether the transfer ended with an error after it opened (cut connection, stall, limit). */
    bool hasFailedWhileReading() const noexcept { return readFailed; }

    juce::int64 getTotalLength() override { return totalLength; }
    bool isExhausted() override;
    int read (void* destination, int maximumBytes) override;
    juce::int64 getPosition() override { return position; }
    /** Only forward, by reading. */
    bool setPosition (juce::int64 newPosition) override;

private:
    static size_t receiveBody (char* data, size_t size, size_t count, void* self);
    static size_t receiveHeader (char* data, size_t size, size_t count, void* self);
    static size_t sendBody (char* data, size_t size, size_t count, void* self);
    static int checkCancel (void* self, juce::int64, juce::int64, juce::int64, juce::int64);

    bool configure();
    /** Drives the transfer until the condition holds or it ended; false when it ended. */
    bool pump (const std::function<bool()>& enough);
    void finish (int curlResult);

    WireRequest request;
    int connectTimeoutMs;
    Progress progress;
    void* easy = nullptr;
    void* multi = nullptr;
    void* headerList = nullptr;
    std::string buffer;
    size_t bufferStart = 0;
    juce::int64 sent = 0, totalLength = -1, position = 0;
    juce::StringPairArray responseHeaders;
    int statusCode = 0;
    juce::int64 lastMoved = -1;
    juce::uint32 lastMoveTime = 0;
    bool bodyStarted = false, done = false, readFailed = false, progressStopped = false;
    Outcome outcome = Outcome::pending;
    std::atomic<bool> cancelRequested { false };

    JUCE_DECLARE_NON_COPYABLE (WebTransfer)
};

} // namespace remote_media
