#pragma once

#include "engine/rec/RecorderControllable.h"
#include "engine/rec/VideoTake.h"
#include "video/media/RecorderListener.h"
#include "video/media/RecordingSoundClock.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace rec
{
class RecorderCallback;
} // namespace rec

namespace video
{
class ControlMessage;
class Core;
class RenderTreeRecording;
} // namespace video

namespace marlowfen_engine_video
{

class VideoCommands;

/** The picture half of the toolbar's recording. It follows the output recorder: the folder, name
    and files of a take go to the renderer, which gets ready before the sound is written and
    records the output's picture from the take's start to its stop; its video recorder then adds
    the take's sound to the film, and the finished film is entered into the session's recordings
    in place of the sound alone. Should the picture fail, the performer is told and the take's own
    files are entered, so that nothing is lost.

    The picture is timed on the take's own moments, as the message thread hears of them: from
    when the sound began to when it ended, and in between on the sound written (the device's
    clock, which may run apart from the system's). The renderer may take the start and the stop
    late (a slow pass, a busy machine); its video recorder then shows the first frame from the
    take's start and writes nothing taken after its end, so that picture and sound start and end
    together.

    The output recorder's notifications come on the message thread; the video recorder's on the
    render thread and its own, where they are only queued for the message thread. */
class VideoRecording : public marlowfen_engine::VideoTake,
                       private video::RecorderListener,
                       private video::RecordingSoundClock,
                       private juce::AsyncUpdater
{
public:
    using Session = marlowfen_engine::RecorderControllable::Session;

    VideoRecording (video::Core& core, video::RenderTreeRecording& recording, Session& session, VideoCommands& commands);
    ~VideoRecording() override;

    /** The recording mode as the renderer has it: -1 records no picture. */
    void setMode (int mode) noexcept { mode_.store (mode); }
    /** Whether a picture is being recorded with the take now. */
    bool isRecordingPicture() const noexcept { return recordingPicture; }
    /** The renderer (re)started, without the commands it was sent while it was stopped: it hears
        where takes go and how they are named again. */
    void rendererStarted();
    /** Enters what the video recorders reported and not handled yet: for the end, once the
        renderer (and with it every video recorder) is gone. */
    void handleReports() { handleAsyncUpdate(); }

    /** How long a recording waits for the renderer to get ready, or to take the stop. */
    static constexpr int renderWaitMs = 10000;

    // marlowfen_engine::VideoTake
    void recorderStateChanged (ombra::Recorder*, ombra::RecorderState state) override;
    void recordingFolderChanged (ombra::Recorder*, juce::String folder) override;
    void fileNamePatternChanged (ombra::Recorder*, juce::String pattern) override;
    void recordingFilesOpened (ombra::Recorder*, juce::String paths) override;
    void prepareRecording (ombra::Recorder*) override;
    bool takesRecording (const juce::String& paths, double durationMs, int flags) override;

private:
    // video::RecorderListener
    void recordingStarted (video::Recorder*, const video::VideoRecordDetails&) override;
    void recordingStopping (video::Recorder*) override;
    void framesDropped (video::Recorder*, int droppedSoFar) override;
    void muxingStarted (video::Recorder*) override;
    void muxingProgress (video::Recorder*, double progress) override;
    void muxingFinished (video::Recorder*) override;
    void recordingFinished (video::Recorder*, const juce::String& files, double durationMs) override;
    void recordingFailed (video::Recorder*, const juce::String& reason) override;

    // video::RecordingSoundClock, the render thread: the take's sound as its recorder counts it;
    // without one, the system's time since the take began.
    double getSoundWrittenMs() const noexcept override;

    /** What a video recorder reported, for the message thread. */
    struct Report
    {
        enum Kind { started, dropped, muxProgress, finished, failed } kind;
        juce::String text;
        double value = 0.0;
    };
    void report (Report next);
    void handleAsyncUpdate() override;
    void handle (const Report& report);
    /** Posts a recording command and waits (bounded) until the renderer ran it, while it runs. */
    void sendAndWait (const video::ControlMessage& message);

    video::Core& core;
    video::RenderTreeRecording& pictures;
    Session& session;
    VideoCommands& commands;
    std::atomic<int> mode_ { -1 };
    bool recordingPicture = false; // the renderer was told to record the take now going
    std::atomic<const rec::RecorderCallback*> takeSound { nullptr }; // the take's sound as it is written
    std::atomic<double> takeStartMs { 0.0 }; // when the take's sound began, on the system's clock
    double soundStartMs = 0.0; // when the files of the take about to start opened; 0: none
    bool audioRecording = false;
    std::atomic<bool> pictureStarted { false }; // the video recorder of this take began its file
    juce::String folder, pattern; // the output recorder's, for a renderer started later
    juce::String takePaths; // the take's sound, entered should its film fail
    double takeDurationMs = 0.0;
    int takeFlags = 0;
    bool takeAwaitsFilm = false;
    juce::uint32 lastDropWarning = 0;
    std::mutex reportLock;
    std::vector<Report> reports;

    JUCE_DECLARE_NON_COPYABLE (VideoRecording)
};

} // namespace marlowfen_engine_video
