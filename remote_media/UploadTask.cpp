/*
 * Supplies the steps a site's upload is put together from: converting the recording, writing the
 * artwork, turning progress into task updates, judging the answer and deleting what was made. The
 * task set by begin() is shared by all of them, both as the receiver of status and progress and as
 * the source of the stop request. Temporary artwork lives in ownFolder, which is made on first
 * need and removed by cleanUp() or, failing that, by the destructor.
 */
#include "remote_media/UploadTask.h"

#include "remote_media/Artwork.h"
#include "remote_media/MediaConverter.h"
#include "remote_media/UploadPreparation.h"
#include "services/task/Task.h"

#include <cstdlib>

namespace remote_media
{

namespace upload_task
{

/** A new folder only this user can enter, for the files an upload makes. */
juce::File makeOwnFolder()
{
    // mkdtemp writes the unique name over the X characters in this buffer, so pattern holds the
    // real path afterwards. If it fails, the empty File returned is what the methods below test
    // for.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("upload_XXXXXX")
                       .getFullPathName().toStdString();
    return mkdtemp (pattern.data()) != nullptr ? juce::File (juce::String (pattern)) : juce::File();
}

} // namespace upload_task

UploadTask::~UploadTask()
{
    if (ownFolder != juce::File())
        ownFolder.deleteRecursively();
}

void UploadTask::setStatus (const juce::String& text)
{
    if (task != nullptr)
        task->setStatus (text, true);
}

void UploadTask::setProgress (double fraction)
{
    if (task != nullptr)
        task->setProgress ((float) (fraction * 100.0), true);
}

bool UploadTask::shouldAbort() const
{
    return task == nullptr || ! task->shouldContinue();
}

UploadProgressCallback UploadTask::progressOf (const Stage& stage)
{
    // The stage is copied but the UploadTask is captured by pointer, so it must outlive the
    // callback. With start 0.2 and share 0.5, 30 of 60 bytes give 0.2 + 0.5 * 0.5 = 0.45, shown as
    // 45. An unknown total of 0 stays at the stage's start.
    return [this, stage] (juce::int64 done, juce::int64 total)
    {
        auto fraction = total > 0 ? juce::jlimit (0.0, 1.0, (double) done / (double) total) : 0.0;
        setProgress (stage.start + stage.share * fraction);
        setStatus (stage.text);
        return ! shouldAbort();
    };
}

bool UploadTask::prepareUploadFile (const UploadDetails& details, const juce::Array<TracklistEntry>& tracklist,
                                    const Stage& stage, UploadResult& result)
{
    // The recording itself is sent, so the deletion of uploadFile further down is not reached for
    // it.
    if (details.uploadFile == details.sourceFile)
        return true;

    auto* converter = MediaConverter::get();
    // A converter that reports success without leaving a file counts as a failure too.
    bool converted = converter != nullptr
                     && converter->convert (details.sourceFile, details.uploadFile, details.videoSetting, tracklist, progressOf (stage))
                     && juce::File (details.uploadFile).existsAsFile();

    if (converted)
        return true;

    // A partial file would play as a cut recording on the site: send nothing instead.
    juce::File (details.uploadFile).deleteFile();
    result.failed = true;
    result.message = shouldAbort() ? juce::translate ("Upload has been cancelled.")
                                   : juce::translate ("The recording could not be converted for this site.");
    return false;
}

juce::File UploadTask::writeArtworkFile (const UploadDetails& details, int maxWidth, int maxHeight)
{
    if (! details.artwork.isValid() && ! details.useDefaultArtwork)
        return {};

    if (ownFolder == juce::File())
        ownFolder = upload_task::makeOwnFolder();

    if (ownFolder == juce::File())
        return {};

    auto picture = details.useDefaultArtwork ? getDefaultArtwork (false) : fitArtwork (details.artwork, maxWidth, maxHeight);
    auto file = ownFolder.getChildFile ("artwork.png");
    // FileOutputStream appends to an existing file, so the artwork of an earlier call has to go
    // first.
    file.deleteFile();

    {
        juce::FileOutputStream out (file, 32768);
        juce::PNGImageFormat png;

        if (! out.openedOk() || ! png.writeImageToStream (picture, out))
            return {};
    }

    return file;
}

void UploadTask::finish (UploadResult& result, const juce::String& response, RequestOutcome outcome)
{
    if (response.isEmpty())
    {
        result.failed = true;
        // A stop is tested first, since it can also show up as a failed request. The last text is
        // for a request that completed with an empty body.
        result.message = outcome == RequestOutcome::cancelled || shouldAbort() ? juce::translate ("Upload has been cancelled.")
                         : outcome == RequestOutcome::failed ? juce::translate ("The site could not be reached.")
                                                             : juce::translate ("The site gave no answer.");
        return;
    }

    result.parse (response);
}

void UploadTask::cleanUp (const UploadDetails& details)
{
    UploadPreparation::removePreparedFile (details);

    if (ownFolder != juce::File())
        ownFolder.deleteRecursively();

    // Forgetting the folder lets a later writeArtworkFile() make a new one instead of using a
    // deleted path.
    ownFolder = juce::File();
}

} // namespace remote_media
