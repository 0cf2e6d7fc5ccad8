#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace remote_media
{

class WebTransfer;

/** A stream over a web address that can seek: a move to another position drops the current answer
    and asks the server for the bytes from there with a "Range: bytes=<pos>-" header. A server that
    answers a range request with anything but those bytes (no 206, another start) makes the seek
    fail, and the stream reads nothing until a seek succeeds. Any thread; a reader and a seeker on
    two threads take turns. */
class SeekableWebInputStream : public juce::InputStream
{
public:
    /** Opens the first answer (with the retry policy of openStream); its headers go to
        responseHeaders when given. */
    SeekableWebInputStream (const juce::URL& url, const juce::String& extraHeaders,
                            juce::StringPairArray* responseHeaders, int retryMode);
    ~SeekableWebInputStream() override;

    /** The status of the first answer; 0 when none came. */
    int getStatusCode() const noexcept { return firstStatus; }

    /** The length the first answer gave; 0 when it failed, negative when it gave none. */
    juce::int64 getTotalLength() override { return totalLength; }
    bool isExhausted() override;
    int read (void* destination, int maximumBytes) override;
    juce::int64 getPosition() override;
    /** False when the server did not give the bytes from that position. */
    bool setPosition (juce::int64 newPosition) override;

private:
    std::unique_ptr<juce::InputStream> openFrom (juce::int64 position);

    juce::CriticalSection lock;
    std::unique_ptr<juce::InputStream> inner;
    const juce::URL url;
    const int retryMode;
    const juce::String extraHeaders;
    juce::int64 totalLength = 0;
    juce::int64 startOffset = 0;
    int firstStatus = 0;

    JUCE_DECLARE_NON_COPYABLE (SeekableWebInputStream)
};

} // namespace remote_media
