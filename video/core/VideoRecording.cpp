#include "video/core/VideoRecording.h"

#include "ombra/rec/Recorder.h"
#include "ombra/rec/RecorderCallback.h"
#include "services/notices/UserNotices.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderCommands.h"
#include "video/core/VideoCommands.h"
#include "video/render/RenderTreeRecording.h"

namespace marlowfen_engine_video
{

namespace video_recording
{
/** A struggling encoder warns the performer once a second at most. */
constexpr juce::uint32 dropWarningPeriodMs = 1000;

/** The clock the take's moments are told in, the video recorder's own. */
double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace video_recording

VideoRecording::VideoRecording (video::Core& renderer, video::RenderTreeRecording& recording, Session& owner, VideoCommands& videoCommands)
    : core (renderer), pictures (recording), session (owner), commands (videoCommands)
{
    recording.setRecorderListener (this);
    recording.setSoundClock (this);
}

VideoRecording::~VideoRecording()
{
    cancelPendingUpdate();
}

// ---- the output recorder, message thread --------------------------------------------------------

void VideoRecording::recordingFolderChanged (ombra::Recorder*, juce::String newFolder)
{
    folder = newFolder;
    core.post (video::ControlMessage (-1, video::RenderCommands::SetRecordingFolder, folder));
}

void VideoRecording::fileNamePatternChanged (ombra::Recorder*, juce::String newPattern)
{
    pattern = newPattern;
    core.post (video::ControlMessage (-1, video::RenderCommands::SetRecordingFileName, pattern));
}

void VideoRecording::rendererStarted()
{
    core.post (video::ControlMessage (-1, video::RenderCommands::SetRecordingFolder, folder));
    core.post (video::ControlMessage (-1, video::RenderCommands::SetRecordingFileName, pattern));
}

void VideoRecording::recordingFilesOpened (ombra::Recorder*, juce::String paths)
{
    core.post (video::ControlMessage (-1, video::RenderCommands::SetRecordingFiles, paths));
}

void VideoRecording::prepareRecording (ombra::Recorder*)
{
    // The files are open: the sound flows into them while the renderer gets ready to draw at the
    // recording's size. The film starts here when its take holds no sound yet as it starts.
    soundStartMs = video_recording::now();
    if (mode_.load() != -1)
        sendAndWait (video::ControlMessage (-1, video::RenderCommands::PrepareRecording));
}

void VideoRecording::sendAndWait (const video::ControlMessage& message)
{
    // A renderer that does not run would never answer: the command waits in its queue instead.
    if (core.isRunning())
        core.send (message, renderWaitMs);
    else
        core.post (message);
}

void VideoRecording::recorderStateChanged (ombra::Recorder* recorder, ombra::RecorderState state)
{
    const auto changedAt = video_recording::now();
    // The take's sound began as long ago as the sound it holds lasts: the notices before this one
    // (files opened, preparation) reach the listeners some time after the sound starts to flow,
    // the longer the busier the machine.
    const auto heldMs = recorder != nullptr ? recorder->getElapsedMilliseconds() : 0.0;
    const auto soundStart = std::exchange (soundStartMs, 0.0);
    const bool recording = state.recording && ! state.waitingForSignal;
    if (recording == audioRecording)
        return;
    audioRecording = recording;

    if (recording)
    {
        takeStartMs = heldMs > 0.0 ? changedAt - heldMs : soundStart > 0.0 ? soundStart : changedAt;
        takeSound = recorder != nullptr ? &recorder->getRecorderCallback() : nullptr;
        // Without a running renderer no picture can be drawn: the take stays sound alone.
        if (mode_.load() == -1 || ! core.isRunning())
            return;
        recordingPicture = true;
        pictureStarted = false;
        lastDropWarning = juce::Time::getMillisecondCounter();
        core.post (video::ControlMessage (-1, video::RenderCommands::StartRecording, takeStartMs.load()));
        return;
    }

    // The end as the take's clock has it: its start and the sound it holds.
    const auto endedAt = takeSound.load() != nullptr ? takeStartMs.load() + heldMs : changedAt;
    if (std::exchange (recordingPicture, false))
    {
        commands.setRecordMuxProgress (0.0);
        // At once, not through the renderer's queue: frames it takes before it reaches the stop
        // are past the sound's end.
        pictures.endTakeAt (endedAt);
    }
    // Waited for: once the renderer took the stop, whether a film was started for the take is known.
    sendAndWait (video::ControlMessage (-1, video::RenderCommands::StopRecording, endedAt));
}

double VideoRecording::getSoundWrittenMs() const noexcept
{
    if (const auto* sound = takeSound.load())
        return sound->getElapsedMilliseconds();
    return video_recording::now() - takeStartMs.load();
}

bool VideoRecording::takesRecording (const juce::String& paths, double durationMs, int flags)
{
    if (! pictureStarted.exchange (false))
        return false;
    takePaths = paths;
    takeDurationMs = durationMs;
    takeFlags = flags;
    takeAwaitsFilm = true;
    return true;
}

// ---- the video recorder, render and recorder threads ---------------------------------------------

void VideoRecording::recordingStarted (video::Recorder*, const video::VideoRecordDetails&)
{
    pictureStarted = true;
    report ({ Report::started, {}, 0.0 });
}

void VideoRecording::recordingStopping (video::Recorder*)
{
    report ({ Report::muxProgress, {}, 0.0 });
}

void VideoRecording::framesDropped (video::Recorder*, int droppedSoFar)
{
    report ({ Report::dropped, {}, (double) droppedSoFar });
}

void VideoRecording::muxingStarted (video::Recorder*)
{
    report ({ Report::muxProgress, {}, 0.0 });
}

void VideoRecording::muxingProgress (video::Recorder*, double progress)
{
    report ({ Report::muxProgress, {}, progress });
}

void VideoRecording::muxingFinished (video::Recorder*)
{
    report ({ Report::muxProgress, {}, -1.0 });
}

void VideoRecording::recordingFinished (video::Recorder*, const juce::String& files, double durationMs)
{
    report ({ Report::finished, files, durationMs });
}

void VideoRecording::recordingFailed (video::Recorder*, const juce::String& reason)
{
    report ({ Report::failed, reason, 0.0 });
}

void VideoRecording::report (Report next)
{
    {
        const std::lock_guard<std::mutex> guard (reportLock);
        reports.push_back (std::move (next));
    }
    triggerAsyncUpdate();
}

// ---- message thread ------------------------------------------------------------------------------

void VideoRecording::handleAsyncUpdate()
{
    std::vector<Report> arrived;
    {
        const std::lock_guard<std::mutex> guard (reportLock);
        arrived.swap (reports);
    }
    for (const auto& next : arrived)
        handle (next);
}

void VideoRecording::handle (const Report& next)
{
    switch (next.kind)
    {
        case Report::started:
            commands.publishText (VideoCommands::recordWarningMessageCommand, {});
            break;
        case Report::dropped:
            if (const auto now = juce::Time::getMillisecondCounter(); now - lastDropWarning >= video_recording::dropWarningPeriodMs)
            {
                lastDropWarning = now;
                commands.publishText (VideoCommands::recordWarningMessageCommand,
                                      juce::String (juce::translate ("Video encoder missed %d frames. Click here to reduce video encoder quality, and restart recording."))
                                          .replace ("%d", juce::String ((int) next.value)));
            }
            break;
        case Report::muxProgress:
            commands.setRecordMuxProgress (next.value);
            break;
        case Report::finished:
            takeAwaitsFilm = false;
            session.registerRecording (next.text, next.value, Session::videoRecording | takeFlags);
            break;
        case Report::failed:
            notices::UserNotices::getInstance().post ({ juce::translate ("Recording"), next.text });
            // The take's sound is still whole where it was written: it is kept as the take.
            if (std::exchange (takeAwaitsFilm, false))
                session.registerRecording (takePaths, takeDurationMs, takeFlags);
            break;
    }
}

} // namespace marlowfen_engine_video
