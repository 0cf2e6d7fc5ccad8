/*
 * Makes a web resource seekable by reopening it with a Range header at each new position. The
 * current connection counts from its own start, so startOffset is added to give the place in the
 * whole resource. The total length is taken once, from the first answer, because a ranged answer
 * may cover only the remainder. The lock guards the swap of connections against reads from other
 * threads.
 */
#include "remote_media/SeekableWebInputStream.h"

#include "remote_media/WebRequests.h"

namespace remote_media
{

namespace seekable_stream
{

/** Whether an answer to "Range: bytes=<position>-" holds the bytes from that position. */
bool startsAt (int status, const juce::StringPairArray& headers, juce::int64 position)
{
    if (status != 206)
        return false;

    auto range = headers.getValue ("Content-Range", {}).trim();

    if (! range.startsWithIgnoreCase ("bytes "))
        return false;

    auto first = range.substring (6).upToFirstOccurrenceOf ("-", false, false).trim();
    return first.containsOnly ("0123456789") && first.isNotEmpty() && first.getLargeIntValue() == position;
}

} // namespace seekable_stream

SeekableWebInputStream::SeekableWebInputStream (const juce::URL& u, const juce::String& headers,
                                                juce::StringPairArray* responseHeaders, int mode)
    : url (u), retryMode (mode), extraHeaders (headers)
{
    juce::StringPairArray firstHeaders;
    inner.reset (openStream (url, StreamKind::plain, retryMode, extraHeaders, &firstStatus, &firstHeaders));

    if (responseHeaders != nullptr)
        *responseHeaders = firstHeaders;

    if (inner != nullptr)
        totalLength = inner->getTotalLength();
}

SeekableWebInputStream::~SeekableWebInputStream() = default;

bool SeekableWebInputStream::isExhausted()
{
    const juce::ScopedLock sl (lock);
    return inner == nullptr || inner->isExhausted();
}

int SeekableWebInputStream::read (void* destination, int maximumBytes)
{
    const juce::ScopedLock sl (lock);

    if (inner == nullptr)
        return 0;

    juce::int64 count = maximumBytes;

    // Stops at the known end: with 1000 bytes in all and position 990, a request for 64 reads 10.
    // A negative total means unknown and sets no limit. getPosition() takes the lock again, which
    // works because JUCE's CriticalSection is re-entrant.
    if (totalLength >= 0)
        count = juce::jmin (count, totalLength - getPosition());

    return count > 0 ? inner->read (destination, (int) count) : 0;
}

juce::int64 SeekableWebInputStream::getPosition()
{
    const juce::ScopedLock sl (lock);
    return inner != nullptr ? inner->getPosition() + startOffset : 0;
}

std::unique_ptr<juce::InputStream> SeekableWebInputStream::openFrom (juce::int64 position)
{
    auto rangeLine = "Range: bytes=" + juce::String (position) + "-";
    // The line break is added only between headers, as a leading one would put an empty line into
    // the header block.
    auto headers = extraHeaders.isNotEmpty() ? extraHeaders + "\r\n" + rangeLine : rangeLine;
    int status = 0;
    juce::StringPairArray answerHeaders;
    std::unique_ptr<juce::InputStream> stream (openStream (url, StreamKind::plain, retryMode, headers, &status, &answerHeaders));

    // A server without ranges answers with the whole resource: right only from the start.
    bool wholeFromStart = position == 0 && status == 200;

    if (stream != nullptr && (wholeFromStart || seekable_stream::startsAt (status, answerHeaders, position)))
        return stream;

    return nullptr;
}

bool SeekableWebInputStream::setPosition (juce::int64 newPosition)
{
    if (newPosition < 0)
        return false;

    const juce::ScopedLock sl (lock);

    // Seeking to the current position keeps the connection and costs no request.
    if (inner != nullptr && newPosition == inner->getPosition() + startOffset)
        return true;

    // The old connection is dropped before the new one is tried. If that fails, the stream reads
    // as exhausted at position 0 until a later seek succeeds.
    inner.reset();
    inner = openFrom (newPosition);
    startOffset = newPosition;
    return inner != nullptr;
}

} // namespace remote_media
