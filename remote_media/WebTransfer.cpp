/*
 * Runs one HTTPS request through curl and lets the caller pull the answer like an input stream.
 * open() checks the request against the web policy, sets up the handles and drives curl until the
 * body starts or the transfer ends. Later reads drive it further through pump(), and curl calls
 * the static functions from inside that, on the reading thread. Those callbacks fill the buffer,
 * the headers and the flags from which finish() decides between success, failure and cancel. The
 * object's address is handed to curl, so it must stay in place while the handles exist.
 */
#include "remote_media/WebTransfer.h"

#include "base/vice/TextUtilities.h"
#include "remote_media/WebPolicy.h"

#include <curl/curl.h>

namespace remote_media
{

namespace web_transfer
{

struct GlobalInit
{
    GlobalInit() { curl_global_init (CURL_GLOBAL_DEFAULT); }
};

void initialiseOnce()
{
    // The static local makes the global set-up run once, even when several threads open their
    // first transfers together.
    static GlobalInit init;
}

bool carriesCredentials (const juce::StringArray& headers)
{
    for (auto& header : headers)
        if (header.startsWithIgnoreCase ("Authorization:"))
            return true;

    return false;
}

// The most sendBody() hands over per call. It keeps the steps between progress reports small, and
// with them the delay before a stop takes effect.
constexpr int maximumChunk = 1024;
constexpr int maximumRedirects = 5;

} // namespace web_transfer

WebTransfer::WebTransfer (WireRequest r, int timeoutMs, Progress p)
    : request (std::move (r)), connectTimeoutMs (timeoutMs), progress (std::move (p))
{
}

WebTransfer::~WebTransfer()
{
    // curl wants the easy handle taken out of the multi handle before either is cleaned up. The
    // header list goes last, because the easy handle refers to it without a copy.
    if (multi != nullptr && easy != nullptr)
        curl_multi_remove_handle (static_cast<CURLM*> (multi), static_cast<CURL*> (easy));

    if (easy != nullptr)
        curl_easy_cleanup (static_cast<CURL*> (easy));

    if (multi != nullptr)
        curl_multi_cleanup (static_cast<CURLM*> (multi));

    curl_slist_free_all (static_cast<curl_slist*> (headerList));
}

bool WebTransfer::configure()
{
    web_transfer::initialiseOnce();

    auto address = request.address;
    auto host = web_policy::hostOf (address);

    // Checked before a handle is made, so a refused request sends nothing. A negative body size is
    // refused here too, ahead of its use as the announced length.
    if (! web_policy::isSecureAddress (address) || request.getBodySize() < 0
        || (web_transfer::carriesCredentials (request.headers) && ! web_policy::mayReceiveCredentials (host)))
        return false;

    auto* e = curl_easy_init();
    // Stored at once, so that the destructor frees the handle whichever later step fails.
    easy = e;

    if (e == nullptr)
        return false;

    curl_easy_setopt (e, CURLOPT_URL, address.toRawUTF8());
    curl_easy_setopt (e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt (e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt (e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (e, CURLOPT_MAXREDIRS, (long) web_transfer::maximumRedirects);
    // A redirect to another host must not take the Authorization header along.
    curl_easy_setopt (e, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt (e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which would be unsafe with several threads.
    curl_easy_setopt (e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (e, CURLOPT_CONNECTTIMEOUT_MS, (long) connectTimeoutMs);
    // Together with the next option this gives up a transfer that stays below one byte per second
    // for the stall time.
    curl_easy_setopt (e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt (e, CURLOPT_LOW_SPEED_TIME, (long) web_policy::getStallTimeoutSeconds());

    auto authorities = web_policy::getCertificateAuthorityFile();

    if (authorities != juce::File())
        curl_easy_setopt (e, CURLOPT_CAINFO, authorities.getFullPathName().toRawUTF8());

    curl_slist* list = nullptr;

    for (auto& header : request.headers)
        list = curl_slist_append (list, header.toRawUTF8());

    // curl would otherwise wait for a "100 Continue" before sending a large body.
    list = curl_slist_append (list, "Expect:");
    headerList = list;
    curl_easy_setopt (e, CURLOPT_HTTPHEADER, list);

    curl_easy_setopt (e, CURLOPT_WRITEFUNCTION, &WebTransfer::receiveBody);
    curl_easy_setopt (e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt (e, CURLOPT_HEADERFUNCTION, &WebTransfer::receiveHeader);
    curl_easy_setopt (e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt (e, CURLOPT_XFERINFOFUNCTION, &WebTransfer::checkCancel);
    curl_easy_setopt (e, CURLOPT_XFERINFODATA, this);
    // Progress reporting is off by default in curl; without this line checkCancel() would not be
    // called.
    curl_easy_setopt (e, CURLOPT_NOPROGRESS, 0L);

    if (request.hasBody())
    {
        if (request.method == "PUT")
            curl_easy_setopt (e, CURLOPT_UPLOAD, 1L);
        else
            curl_easy_setopt (e, CURLOPT_POST, 1L);

        curl_easy_setopt (e, CURLOPT_READFUNCTION, &WebTransfer::sendBody);
        curl_easy_setopt (e, CURLOPT_READDATA, this);

        // The length is announced up front for both methods, each through its own option.
        if (request.method == "PUT")
            curl_easy_setopt (e, CURLOPT_INFILESIZE_LARGE, (curl_off_t) request.getBodySize());
        else
            curl_easy_setopt (e, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) request.getBodySize());
    }

    auto* m = curl_multi_init();
    multi = m;
    return m != nullptr && curl_multi_add_handle (m, e) == CURLM_OK;
}

bool WebTransfer::open()
{
    // A transfer opens once; further calls just repeat the first result.
    if (outcome != Outcome::pending)
        return outcome == Outcome::open;

    if (! configure())
    {
        outcome = Outcome::refused;
        return false;
    }

    pump ([this] { return bodyStarted; });

    // The body has started but the transfer still runs. If it already ended, even with an empty
    // body, finish() has set the outcome.
    if (outcome == Outcome::pending)
        outcome = Outcome::open;

    return outcome == Outcome::open;
}

bool WebTransfer::pump (const std::function<bool()>& enough)
{
    auto* m = static_cast<CURLM*> (multi);

    while (! done && ! enough())
    {
        int running = 0;

        // No completion message can be expected after this error, so the transfer is ended here
        // with a failure code.
        if (curl_multi_perform (m, &running) != CURLM_OK)
        {
            finish (CURLE_FAILED_INIT);
            break;
        }

        int queued = 0;

        while (auto* message = curl_multi_info_read (m, &queued))
            if (message->msg == CURLMSG_DONE)
                finish (message->data.result);

        // Asked again because the perform call may have delivered enough. Otherwise the wait lasts
        // until there is activity, or 100 ms at most, so that cancel and stall checks keep
        // running.
        if (! done && ! enough())
            curl_multi_poll (m, nullptr, 0, 100, nullptr);
    }

    return ! done || bufferStart < buffer.size();
}

void WebTransfer::finish (int result)
{
    done = true;
    long code = 0;
    curl_easy_getinfo (static_cast<CURL*> (easy), CURLINFO_RESPONSE_CODE, &code);
    statusCode = (int) code;

    if (result == CURLE_OK)
    {
        if (outcome == Outcome::pending)
            outcome = Outcome::open;
        return;
    }

    // curl reports a stop as an ordinary error, so the flags are looked at first. A failure before
    // opening makes open() return false. One after it sets readFailed and leaves the outcome open,
    // so bytes already buffered can still be read.
    if (cancelRequested.load() || progressStopped)
        outcome = Outcome::cancelled;
    else if (outcome == Outcome::pending)
        outcome = Outcome::failed;
    else
        readFailed = true;
}

size_t WebTransfer::receiveHeader (char* data, size_t size, size_t count, void* context)
{
    auto* self = static_cast<WebTransfer*> (context);
    auto bytes = size * count;
    auto line = vice::textFromOutside (data, bytes, vice::InvalidUtf8::replace).value_or (juce::String()).trim();

    if (line.startsWith ("HTTP/"))
    {
        // Each answer of a redirect chain starts anew: the headers are the last answer's.
        self->responseHeaders.clear();
        self->totalLength = -1;
        // "HTTP/1.1 404 Not Found" is cut after the first space, and the leading number of the
        // rest gives 404.
        self->statusCode = line.fromFirstOccurrenceOf (" ", false, false).getIntValue();
    }
    else if (line.containsChar (':'))
    {
        auto name = line.upToFirstOccurrenceOf (":", false, false).trim();
        auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
        auto existing = self->responseHeaders[name];
        // A repeated header is joined to the earlier value: "a" and then "b" become "a,b".
        self->responseHeaders.set (name, existing.isEmpty() ? value : existing + "," + value);

        if (name.equalsIgnoreCase ("Content-Length"))
            self->totalLength = value.getLargeIntValue();
    }

    // curl takes any other count as an error and ends the transfer.
    return bytes;
}

size_t WebTransfer::receiveBody (char* data, size_t size, size_t count, void* context)
{
    auto* self = static_cast<WebTransfer*> (context);
    self->bodyStarted = true;
    self->buffer.append (data, size * count);
    return size * count;
}

size_t WebTransfer::sendBody (char* data, size_t size, size_t count, void* context)
{
    auto* self = static_cast<WebTransfer*> (context);
    auto room = (int) juce::jmin (size * count, (size_t) web_transfer::maximumChunk);
    auto got = self->request.readBody (data, room);

    // A body that cannot be read ends the transfer without setting progressStopped, so it counts
    // as a failure and not as a cancel.
    if (got < 0)
        return CURL_READFUNC_ABORT;

    self->sent += got;

    // A count of 0 marks the end of the body and is not reported again.
    if (got > 0 && self->progress != nullptr && ! self->progress (self->sent, self->request.getBodySize()))
    {
        self->progressStopped = true;
        return CURL_READFUNC_ABORT;
    }

    return (size_t) got;
}

int WebTransfer::checkCancel (void* context, juce::int64, juce::int64 received, juce::int64, juce::int64 sentSoFar)
{
    auto* self = static_cast<WebTransfer*> (context);

    if (self->cancelRequested.load())
        return 1;

    // A server that takes the request and then says nothing is given up like one that stops
    // sending: curl's own speed limit does not count the wait for the answer.
    auto now = juce::Time::getMillisecondCounter();
    auto moved = received + sentSoFar;

    // Any change in the byte count restarts the clock, as does the first call, when lastMoveTime
    // is still 0.
    if (moved != self->lastMoved || self->lastMoveTime == 0)
    {
        self->lastMoved = moved;
        self->lastMoveTime = now;
        return 0;
    }

    // With a limit of 60 seconds and the last movement at 10000 ms, 70000 still passes and 70001
    // aborts. The unsigned subtraction stays right when the millisecond counter wraps. No cancel
    // flag is set, so finish() treats a stall as a failure.
    return now - self->lastMoveTime > (juce::uint32) web_policy::getStallTimeoutSeconds() * 1000u ? 1 : 0;
}

bool WebTransfer::isExhausted()
{
    if (outcome != Outcome::open)
        return true;

    // The end is known only once curl has been asked for more, so this call can block until a byte
    // arrives or the transfer ends.
    pump ([this] { return bufferStart < buffer.size(); });
    return bufferStart >= buffer.size() && done;
}

int WebTransfer::read (void* destination, int maximumBytes)
{
    if (outcome != Outcome::open || maximumBytes <= 0)
        return 0;

    // Waits for at least one byte, not for the full amount, so a short count is normal. 0 means
    // the end or a failure, which hasFailedWhileReading() tells apart.
    pump ([this] { return bufferStart < buffer.size(); });
    auto count = (int) juce::jmin ((size_t) maximumBytes, buffer.size() - bufferStart);
    std::memcpy (destination, buffer.data() + bufferStart, (size_t) count);
    bufferStart += (size_t) count;
    position += count;

    // Keep the buffer small: drop what was read once it is all read.
    if (bufferStart == buffer.size())
    {
        buffer.clear();
        bufferStart = 0;
    }

    return count;
}

bool WebTransfer::setPosition (juce::int64 newPosition)
{
    // Bytes already read are gone, so going back is refused and the position stays as it was.
    if (newPosition < position)
        return false;

    char scratch[16384];

    // Skips forward by reading and discarding. From 1000 to 40000 the requests are for at most
    // 16384 bytes, and the last is trimmed to what is left. If the answer ends sooner, the
    // position stays at that end.
    while (position < newPosition)
        if (read (scratch, (int) juce::jmin ((juce::int64) sizeof (scratch), newPosition - position)) <= 0)
            return false;

    return true;
}

} // namespace remote_media
