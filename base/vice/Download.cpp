#include "base/vice/Download.h"

#include "base/vice/FileUtilities.h"
#include "base/vice/WebRequest.h"

#include <juce_events/juce_events.h>

#include <limits>

namespace vice
{

namespace download_detail
{

constexpr int chunkSize = 32768;

/** Where a "Content-Range: bytes <start>-<end>/<length>" answer starts; -1 when it is no such range. */
juce::int64 rangeStart (const juce::StringPairArray& headers)
{
    const auto range = headers.getValue ("Content-Range", {}).trim();

    if (! range.startsWithIgnoreCase ("bytes "))
        return -1;

    const auto start = range.substring (6).upToFirstOccurrenceOf ("-", false, false).trim();
    return start.isNotEmpty() && start.containsOnly ("0123456789") ? start.getLargeIntValue() : -1;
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
    bool endedCleanly = false; // the stream ran out without an error
};

Download::Download (DownloadOwner* ownerToUse)
    : owner (ownerToUse), buffer (download_detail::chunkSize)
{
}

Download::~Download() = default;

int Download::download (bool resume)
{
    targetFile = findTargetFile();
    auto cancelled = false;

    if (run (resume, cancelled))
        return status = complete;

    // A resumable partial file stays after errors, time-outs, lack of space and quitting; a
    // cancellation always removes it.
    if ((! resume || cancelled) && targetFile.existsAsFile())
        targetFile.deleteFile();

    return status = failed;
}

juce::File Download::findTargetFile() const
{
    const auto name = juce::URL::removeEscapeChars (url.toString (false).fromLastOccurrenceOf ("/", false, false));

    // The name comes from the server's side: it must name one file right inside the folder.
    if (destinationFolder == juce::File() || name.isEmpty() || name == "." || name == ".." || name.containsChar ('/'))
        return {};

    return childFileNamed (destinationFolder, name);
}

bool Download::run (bool resume, bool& cancelled)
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
    auto request = createWebRequest (url, range, timeout);

    if (request == nullptr || ! connectWebRequest (*request))
        return false;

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

    if (total >= 0 && total >= targetFile.getParentDirectory().getBytesFreeOnVolume())
        return false;

    Outcome outcome;

    {
        juce::FileOutputStream out (targetFile, download_detail::chunkSize);

        if (out.failedToOpen() || ! out.setPosition (existing) || out.truncate().failed())
            return false;

        copyStream (*request, out, existing, total, outcome);
        out.flush();
        outcome.error = outcome.error || out.getStatus().failed();
    }

    cancelled = outcome.cancelled;
    const auto whole = total >= 0 ? outcome.written == total : outcome.endedCleanly;

    return ! outcome.error && ! outcome.cancelled && ! outcome.quitting && whole
        && targetFile.getSize() == existing + outcome.written;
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

        const auto count = in.read (buffer.get(), (int) juce::jmin ((juce::int64) download_detail::chunkSize, remaining));
        const auto cancel = owner != nullptr && owner->shouldCancelDownload (this);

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

        if (! out.write (buffer.get(), (size_t) count))
        {
            outcome.error = true;
            return;
        }

        outcome.written += count;

        if (owner != nullptr && total >= 0 && existing + total > 0)
            owner->downloadProgress (this, (double) (existing + outcome.written) / (double) (existing + total));
    }

    outcome.endedCleanly = ! in.isError();
}

} // namespace vice
