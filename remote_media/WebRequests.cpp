/*
 * Offers blocking requests on top of WebTransfer: streams for the caller to read, whole answers as
 * text or JSON, and downloads to a file. A transfer is opened first, which yields the status and
 * headers, and its body is then pulled with read() until that gives nothing more. Since a read of
 * 0 can mean the end or a failure, the code that collects a whole answer checks the transfer's
 * state afterwards. Retries apply to opening a stream; sendRequest() and downloadToFile() try
 * once.
 */
#include "remote_media/WebRequests.h"

#include "base/vice/TextUtilities.h"
#include "remote_media/JsonFromOutside.h"
#include "remote_media/SeekableWebInputStream.h"
#include "remote_media/WebPolicy.h"
#include "remote_media/WebTransfer.h"

#include <unistd.h>

namespace remote_media
{

namespace web_requests
{

/** The pause after a failed attempt of the retry policy, or -1 when the policy is used up. */
int pauseAfter (int retryMode, int attempt, int pausedSoFar)
{
    // Mode 2 pauses 200, 400, 800 and 1600 ms, 3000 in all; mode 3 pauses 400, 800, 1200 and 1600
    // ms, 4000 in all. Both therefore end at the fifth attempt, and the budget would matter only
    // with more attempts. It is compared before a pause is added, so a pause may carry the sum
    // past it.
    constexpr int maximumAttempts = 5, pauseBudgetMs = 5000;

    switch (retryMode)
    {
        case 1:  return attempt < 2 ? 1 : -1;
        case 2:  return attempt < maximumAttempts && pausedSoFar < pauseBudgetMs ? 200 << (attempt - 1) : -1;
        case 3:  return attempt < maximumAttempts && pausedSoFar < pauseBudgetMs ? 400 * attempt : -1;
        default: return -1;
    }
}

std::unique_ptr<WebTransfer> openGet (const juce::URL& url, const juce::String& extraHeaders, int timeoutMs)
{
    auto transfer = std::make_unique<WebTransfer> (WireRequest (FormRequest (url), extraHeaders, "GET"), timeoutMs);
    // An answer with an error status still counts as opened, so openStream() does not retry on a
    // 404 or 500; the caller has to look at the status.
    return transfer->open() ? std::move (transfer) : nullptr;
}

/** The whole answer, or nothing when it failed or passed the size limit. */
std::optional<juce::MemoryBlock> readWhole (WebTransfer& transfer, juce::int64 limit)
{
    juce::MemoryBlock data;
    char buffer[16384];

    for (;;)
    {
        auto got = transfer.read (buffer, sizeof (buffer));

        if (got <= 0)
            break;

        // Tested before appending, so data does not grow past the limit. With a limit of 100 and
        // 90 bytes held, 10 more are accepted and 11 refuse the whole answer.
        if ((juce::int64) data.getSize() + got > limit)
            return std::nullopt;

        data.append (buffer, (size_t) got);
    }

    // The loop also ends when the connection breaks or the transfer is cancelled, and a cut answer
    // must not pass for a whole one.
    if (transfer.hasFailedWhileReading() || transfer.getOutcome() != WebTransfer::Outcome::open)
        return std::nullopt;

    return data;
}

juce::String textOf (const juce::MemoryBlock& data)
{
    return vice::textFromOutside (static_cast<const char*> (data.getData()), data.getSize(), vice::InvalidUtf8::replace)
        .value_or (juce::String());
}

} // namespace web_requests

juce::InputStream* openStream (const juce::URL& url, StreamKind kind, int retryMode, const juce::String& extraHeaders,
                               int* statusCode, juce::StringPairArray* responseHeaders)
{
    if (kind == StreamKind::seekable)
    {
        auto* stream = new SeekableWebInputStream (url, extraHeaders, responseHeaders, retryMode);

        if (statusCode != nullptr)
            *statusCode = stream->getStatusCode();

        return stream;
    }

    if (kind != StreamKind::plain)
        return nullptr;

    std::unique_ptr<WebTransfer> transfer;

    for (int attempt = 1, paused = 0;; ++attempt)
    {
        // Each attempt needs a new transfer, because one that failed to open keeps that outcome.
        transfer = web_requests::openGet (url, extraHeaders, requestConnectTimeoutMs);

        if (transfer != nullptr)
            break;

        auto pause = web_requests::pauseAfter (retryMode, attempt, paused);

        if (pause < 0)
            return nullptr;

        juce::Thread::sleep (pause);
        paused += pause;
    }

    // Reached only after a successful open; when the retries run out, the caller's status and
    // headers are left untouched.
    if (statusCode != nullptr)
        *statusCode = transfer->getStatusCode();

    if (responseHeaders != nullptr)
        *responseHeaders = transfer->getResponseHeaders();

    return transfer.release();
}

juce::String sendRequest (FormRequest& request, UploadProgressCallback progress, const juce::String& extraHeaders,
                          const juce::String& contentType, const juce::String& method, bool parametersInBody,
                          bool forceMultipart, juce::StringPairArray* responseHeaders, RequestOutcome* outcome, int* statusCode)
{
    // These settings are written into the caller's request and have to be in place before the
    // WireRequest is built from it.
    request.contentType = contentType;
    request.parametersInBody = parametersInBody;
    request.forceMultipart = forceMultipart;

    WebTransfer transfer (WireRequest (request, extraHeaders, method), requestConnectTimeoutMs, std::move (progress));
    auto report = [&] (RequestOutcome o) { if (outcome != nullptr) *outcome = o; };

    if (! transfer.open())
    {
        // A request the policy refused is reported as failed, like one that could not connect.
        report (transfer.getOutcome() == WebTransfer::Outcome::cancelled ? RequestOutcome::cancelled : RequestOutcome::failed);
        return {};
    }

    if (statusCode != nullptr)
        *statusCode = transfer.getStatusCode();

    if (responseHeaders != nullptr)
        *responseHeaders = transfer.getResponseHeaders();

    auto data = web_requests::readWhole (transfer, web_policy::getMaximumTextBytes());
    // An answer over the size limit leaves the transfer's outcome open, so it is reported as
    // failed. An empty body is completed, which is how a caller tells it from a lost connection
    // although both return empty text.
    report (data ? RequestOutcome::completed
                 : transfer.getOutcome() == WebTransfer::Outcome::cancelled ? RequestOutcome::cancelled : RequestOutcome::failed);
    return data ? web_requests::textOf (*data) : juce::String();
}

juce::String postRequest (const juce::URL& url, const juce::String& extraHeaders, const juce::String& contentType,
                          bool usePost, bool parametersInBody)
{
    FormRequest request (url);
    return sendRequest (request, nullptr, extraHeaders, contentType, usePost ? "POST" : "GET", parametersInBody, false, nullptr);
}

juce::var postRequestAsJSON (const juce::URL& url, const juce::String& extraHeaders, const juce::String& contentType,
                             bool usePost, bool parametersInBody)
{
    return parseJsonFromOutside (postRequest (url, extraHeaders, contentType, usePost, parametersInBody));
}

juce::String getRequest (const juce::URL& url, bool usePost)
{
    return postRequest (url, {}, {}, usePost, true);
}

bool downloadToFile (const juce::URL& url, const juce::File& target)
{
    auto transfer = web_requests::openGet (url, {}, downloadConnectTimeoutMs);

    if (transfer == nullptr || transfer->getStatusCode() < 200 || transfer->getStatusCode() > 299)
        return false;

    // Into a file of its own beside the target, which takes its place only once all arrived.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    bool complete = false;

    {
        // This scope closes the file before it is moved over the target.
        juce::FileOutputStream out (temporary.getFile(), 32768);

        if (out.failedToOpen())
            return false;

        constexpr int chunk = 240000;
        juce::HeapBlock<char> buffer (chunk);
        bool writeFailed = false;

        for (;;)
        {
            auto got = transfer->read (buffer.get(), chunk);

            if (got <= 0)
                break;

            if (! out.write (buffer.get(), (size_t) got))
            {
                writeFailed = true;
                break;
            }
        }

        // Buffered bytes may hit a full disk only now, so the status is read after the flush.
        out.flush();
        // When the length is known, the file must match it: 900 bytes written of an announced 1000
        // is a failure. A negative length means none was announced, and the check is skipped.
        complete = ! writeFailed && out.getStatus().wasOk() && ! transfer->hasFailedWhileReading()
                   && (transfer->getTotalLength() < 0 || out.getPosition() == transfer->getTotalLength());
    }

    // On failure the target keeps its old content, and the TemporaryFile deletes its own file when
    // it goes out of scope.
    return complete && temporary.overwriteTargetFileWithTemporary();
}

} // namespace remote_media
