/*
 * Gives its callback a local copy of a preview, from disk when one is there and otherwise over the
 * network. runJob works on a pool thread and posts the result to the message thread; fetch and
 * copyWhole report failure by returning false.
 */
#include "engine/packs/StorePreviewJob.h"

#include "base/vice/ThreadRandom.h"

namespace marlowfen_engine
{

Store::PreviewJob::PreviewJob (Store& s, const juce::File& file, const juce::URL& link, std::function<void (const juce::File&)> callback)
    : juce::ThreadPoolJob ("PreviewJob"), store (s), target (file), url (link), done (std::move (callback))
{
}

juce::ThreadPoolJob::JobStatus Store::PreviewJob::runJob()
{
    const auto fetched = (target.existsAsFile() && target.getSize() > 0) || fetch();
    const auto result = fetched ? target : juce::File();
    // The callback moves into the message, which then needs neither the job nor the store; the job
    // can therefore run only once.
    juce::MessageManager::callAsync ([callback = std::move (done), result] { callback (result); });
    return jobHasFinished;
}

bool Store::PreviewJob::fetch() const
{
    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

    auto request = Inapplist::openRequest (url, store.getSetup().allowLoopbackHttp, nullptr);

    // An undeclared length is negative and passes here; copyWhole counts the bytes as they come.
    if (request == nullptr || request->getTotalLength() > maxPreviewBytes)
        return false;

    // Received beside the target and moved over it only when whole: a cut transfer never plays.
    const auto part = target.getSiblingFile (".preview-" + juce::String::toHexString (vice::threadRandom().nextInt()) + ".part");
    // copyWhole has closed its output stream by the time it returns, so the file is no longer open
    // when it is moved.
    const auto received = copyWhole (*request, part) && part.moveFileTo (target);
    part.deleteFile();
    return received;
}

bool Store::PreviewJob::copyWhole (juce::WebInputStream& in, const juce::File& part) const
{
    juce::FileOutputStream out (part);

    if (out.failedToOpen())
        return false;

    char buffer[65536];
    juce::int64 copied = 0;

    while (! in.isExhausted())
    {
        if (shouldExit())
            return false;

        const auto count = in.read (buffer, (int) sizeof (buffer));

        // The count is raised before it is compared, so the piece that would pass the limit is not
        // written.
        if (count < 0 || (copied += count) > maxPreviewBytes || ! out.write (buffer, (size_t) count))
            return false;

        if (count == 0)
            break;
    }

    out.flush();
    const auto declared = in.getTotalLength();
    // With no declared length, a non-empty body that ends without an error counts as whole.
    return ! in.isError() && ! out.getStatus().failed() && copied > 0 && (declared < 0 || copied == declared);
}

} // namespace marlowfen_engine
