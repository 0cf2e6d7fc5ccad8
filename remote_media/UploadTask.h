#pragma once

#include "remote_media/UploadDetails.h"
#include "remote_media/UploadResult.h"
#include "remote_media/WebRequests.h"

namespace task { class Task; }

namespace remote_media
{

class AuthInfo;

/** One upload to one site, run once on the site's worker thread: what every site's upload shares.
    The status and the progress go to the running task, which passes them to the progress window;
    a stop of the task ends the conversion or the transfer at its next report. */
class UploadTask
{
public:
    virtual ~UploadTask();

    /** Null before the upload started. */
    task::Task* getTask() const noexcept { return task; }

    void setStatus (const juce::String& text);
    /** fraction 0 to 1. */
    void setProgress (double fraction);
    /** True without a task or once it was asked to stop. */
    bool shouldAbort() const;

    /** Where one step of the upload shows: its status text and its part of the progress bar. */
    struct Stage
    {
        juce::String text;
        double start = 0.0, share = 1.0;
    };

protected:
    explicit UploadTask (AuthInfo& signInToken) : signIn (signInToken) {}

    void begin (task::Task& running) noexcept { task = &running; }

    /** Reports a transfer or a conversion in the stage; false once the task should stop. */
    UploadProgressCallback progressOf (const Stage& stage);

    /** Makes the file to send when it is not the recording itself. False, with the result failed
        and saying why, when that file could not be made whole: nothing is sent then. */
    bool prepareUploadFile (const UploadDetails& details, const juce::Array<TracklistEntry>& tracklist, const Stage& stage,
                            UploadResult& result);

    /** The artwork to send as a PNG in the upload's own folder, no larger than the limits; a file
        that does not exist when the details send none (or it could not be written). */
    juce::File writeArtworkFile (const UploadDetails& details, int maxWidth, int maxHeight);

    /** The last answer decides. Without one the result says whether the user stopped the upload
        or the site could not be reached: a lost connection is no cancel. */
    void finish (UploadResult& result, const juce::String& response, RequestOutcome outcome);

    /** Deletes what the upload made: the converted file and the artwork. */
    void cleanUp (const UploadDetails& details);

    AuthInfo& signIn;

private:
    task::Task* task = nullptr;
    juce::File ownFolder;

    JUCE_DECLARE_NON_COPYABLE (UploadTask)
};

} // namespace remote_media
