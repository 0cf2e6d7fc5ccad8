#include "base/vice/Download.h"

#include "base/vice/FileUtilities.h"
#include "base/vice/TextUtilities.h"
#include "base/vice/WebRequest.h"

#include <juce_events/juce_events.h>

#include <limits>
#include <optional>
#include <string>

namespace vice
{

namespace download_detail
{

constexpr int chunkSize = 32768;

/** The value of 1 to 18 decimal digits (which always fit 64 bits); -1 for any other text. */
juce::int64 decimalValue (const juce::String& text)
{
    const auto digits = text.trim();
    const auto fits = digits.isNotEmpty() && digits.length() <= 18 && digits.containsOnly ("0123456789");
    return fits ? digits.getLargeIntValue() : -1;
}

/** The "<start>-<end>/<length>" of a "Content-Range: bytes ..." answer; empty when it is none. */
juce::String contentRange (const juce::StringPairArray& headers)
{
    const auto range = headers.getValue ("Content-Range", {}).trim();
    return range.startsWithIgnoreCase ("bytes ") ? range.substring (6) : juce::String();
}

/** Where a ranged answer starts; -1 when it tells no start. */
juce::int64 rangeStart (const juce::StringPairArray& headers)
{
    return decimalValue (contentRange (headers).upToFirstOccurrenceOf ("-", false, false));
}

/** The complete length after the "/" of a ranged answer (a refused range has "*" in place of its
    start and end); -1 when it reports none. */
juce::int64 completeLength (const juce::StringPairArray& headers)
{
    const auto range = contentRange (headers);
    return range.containsChar ('/') ? decimalValue (range.fromLastOccurrenceOf ("/", false, false)) : -1;
}

/** The URL's last path segment with its escapes decoded ("+" is a space, %xx a byte); nothing when
    the decoded bytes are no valid UTF-8, which names no file safely. */
std::optional<juce::String> nameInURL (const juce::URL& url)
{
    const auto segment = url.toString (false).fromLastOccurrenceOf ("/", false, false).replaceCharacter ('+', ' ');
    const auto* in = segment.toRawUTF8();
    const auto size = segment.getNumBytesAsUTF8();
    std::string bytes;

    for (std::size_t i = 0; i < size; ++i)
    {
        const auto escape = in[i] == '%' && i + 2 < size;
        const auto high = escape ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) in[i + 1]) : -1;
        const auto low = escape ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) in[i + 2]) : -1;

        if (high >= 0 && low >= 0)
        {
            bytes.push_back ((char) ((high << 4) | low));
            i += 2;
        }
        else
        {
            bytes.push_back (in[i]);
        }
    }

    return textFromOutside (bytes.data(), bytes.size(), InvalidUtf8::refuse);
}

bool quitRequested()
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->hasStopMessageBeenSent();
}

} // namespace download_detail

struct Download::Outcome
{
    juce::int64 written = 0;
    bool error = false, cancelled = false, quitting = false;
    bool unusable = false;     // past the bound, or the volume took no more: nothing to resume
    bool endedCleanly = false; // the stream ran out without an error
};

Download::Download (DownloadOwner* ownerToUse)
    : owner (ownerToUse), buffer (download_detail::chunkSize)
{
}

Download::~Download() = default;

void Download::cancel()
{
    cancelled = true;
    const std::lock_guard<std::mutex> guard (requestLock);

    // The toolkit's request ends a read that waits on the server when cancelled from elsewhere.
    if (currentRequest != nullptr)
        currentRequest->cancel();
}

int Download::download (bool resume)
{
    targetFile = findTargetFile();
    auto keepPartial = true;

    if (run (resume, keepPartial) && ! cancelled)
        return status = complete;

    // Quitting cancels too, and leaves what a later start may continue.
    keepPartial = keepPartial && (! cancelled || download_detail::quitRequested());

    // Only a partial file that a later download may continue stays: one past its bound, on a full
    // volume or of a cancelled download is of no use to anyone.
    if ((! resume || ! keepPartial) && targetFile.existsAsFile())
        targetFile.deleteFile();

    return status = failed;
}

juce::File Download::findTargetFile() const
{
    const auto name = download_detail::nameInURL (url).value_or (juce::String());

    // The name comes from the server's side: it must name one file right inside the folder.
    if (destinationFolder == juce::File() || name.isEmpty() || name == "." || name == ".." || name.containsChar ('/'))
        return {};

    return childFileNamed (destinationFolder, name);
}

std::unique_ptr<juce::WebInputStream> Download::makeRequest (const juce::String& extraHeaders) const
{
    auto request = createWebRequest (url, extraHeaders, timeout);

    if (request != nullptr)
        request->withNumRedirectsToFollow (redirectsToFollow);

    return request;
}

bool Download::run (bool resume, bool& keepPartial)
{
    if (targetFile == juce::File())
        return false;

    juce::int64 existing = 0;

    if (targetFile.existsAsFile())
    {
        if (resume)
            existing = targetFile.getSize();
        else if (! targetFile.deleteFile() || ! targetFile.create())
            return false;
    }

    const auto range = existing > 0 ? "Range: bytes=" + juce::String (existing) + "-" : juce::String();
    auto request = makeRequest (range);

    if (request == nullptr)
        return false;

    const auto watched = [this] (juce::WebInputStream* stream)
    {
        const std::lock_guard<std::mutex> guard (requestLock);
        currentRequest = stream;
    };
    const juce::ScopeGuard unwatched { [&watched] { watched (nullptr); } };
    watched (request.get());

    if (! connectWebRequest (*request))
    {
        // A resume from the server's end or beyond is refused with 416, and would be on every retry:
        // the partial file is either the whole file already or no start of it.
        if (existing == 0 || request->getStatusCode() != 416)
            return false;

        if (download_detail::completeLength (request->getResponseHeaders()) == existing)
        {
            if (owner != nullptr)
                owner->downloadProgress (this, 1.0);

            return true;
        }

        existing = 0;
        watched (nullptr);
        request = makeRequest ({});
        watched (request.get());

        if (! targetFile.deleteFile() || request == nullptr || ! connectWebRequest (*request))
            return false;
    }

    // A ranged answer counts only when it continues the file; a whole answer starts it again.
    const auto statusCode = request->getStatusCode();

    if (statusCode == 206)
    {
        if (existing == 0 || download_detail::rangeStart (request->getResponseHeaders()) != existing)
            return false;
    }
    else if (statusCode == 200)
    {
        existing = 0;
    }
    else
    {
        return false;
    }

    const auto total = request->getTotalLength();

    if (! hasRoomFor (existing, total))
    {
        keepPartial = false;
        return false;
    }

    Outcome outcome;

    {
        juce::FileOutputStream out (targetFile, download_detail::chunkSize);

        if (out.failedToOpen() || ! out.setPosition (existing) || out.truncate().failed())
            return false;

        copyStream (*request, out, existing, total, outcome);
        out.flush();

        if (out.getStatus().failed())
            outcome.error = outcome.unusable = true;
    }

    keepPartial = outcome.quitting || (! outcome.cancelled && ! outcome.unusable);
    const auto whole = total >= 0 ? outcome.written == total : outcome.endedCleanly;

    return ! outcome.error && ! outcome.cancelled && ! outcome.quitting && ! outcome.unusable && whole
        && targetFile.getSize() == existing + outcome.written;
}

bool Download::hasRoomFor (juce::int64 existing, juce::int64 total) const
{
    // A declared length past the bound is refused before a byte is written; the volume must hold
    // what is declared, or without a declaration the most the bound lets through.
    if (maximumSize >= 0 && total >= 0 && existing + total > maximumSize)
        return false;

    const auto needed = total >= 0 ? total : (maximumSize >= 0 ? maximumSize - existing : 0);
    return needed < targetFile.getParentDirectory().getBytesFreeOnVolume();
}

void Download::copyStream (juce::WebInputStream& in, juce::OutputStream& out, juce::int64 existing,
                           juce::int64 total, Outcome& outcome)
{
    while (! in.isExhausted())
    {
        if (in.isError())
        {
            outcome.error = true;
            return;
        }

        const auto remaining = total >= 0 ? total - outcome.written : (juce::int64) std::numeric_limits<int>::max();

        // Everything announced is here; reading nothing would wait for nothing.
        if (remaining <= 0)
            return;

        // One byte past the bound is enough to know the server sends more than it may.
        const auto allowed = maximumSize >= 0 ? maximumSize - existing - outcome.written + 1 : remaining;
        const auto count = in.read (buffer.get(), (int) juce::jmin ((juce::int64) download_detail::chunkSize, remaining, allowed));
        const auto cancel = cancelled || (owner != nullptr && owner->shouldCancelDownload (this));

        if (count < 0 || cancel || in.isError())
        {
            if (download_detail::quitRequested())
                outcome.quitting = true;
            else if (count < 0 || in.isError())
                outcome.error = true;
            else
                outcome.cancelled = true;

            return;
        }

        if (maximumSize >= 0 && existing + outcome.written + count > maximumSize)
        {
            outcome.unusable = true;
            return;
        }

        if (! out.write (buffer.get(), (size_t) count))
        {
            outcome.error = outcome.unusable = true;
            return;
        }

        outcome.written += count;

        if (owner != nullptr && total >= 0 && existing + total > 0)
            owner->downloadProgress (this, (double) (existing + outcome.written) / (double) (existing + total));
    }

    outcome.endedCleanly = ! in.isError();
}

} // namespace vice
