#pragma once

#include "video/media/RecordingFileNameTemplate.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace video
{

class ControlMessage;
class Recorder;
class RecorderListener;
class RecordingSoundClock;

/** The render tree's side of recording the performance: the folder, name and file list the
    session sends, preparing, starting and stopping a video recorder, binding the recorded plane
    at the recording's size and handing the recorder a frame after each pass.

    The three setters (mode, keep-audio, listener) are for the message thread and store plain
    values; everything else runs on the render thread. A recorder replaced while it still
    finishes its file is kept until it has finished, and the last one is stopped and deleted with
    this object. */
class RenderTreeRecording
{
public:
    /** What the recording needs of its tree: the texture the recorded plane shows as input 0
        (empty: none), binding that input at a size (-1 × -1: the output's; force rebuilds it at
        the same size), and a redraw. */
    struct Tree
    {
        std::function<std::string (int plane)> inputTextureName;
        std::function<void (int plane, int width, int height, bool force)> bindInput;
        std::function<void()> requestRedraw;
    };

    explicit RenderTreeRecording (Tree tree);
    ~RenderTreeRecording();

    /** Message thread. A recording-size preset; -1 and -2 record no video. */
    void setRecordingMode (int mode) noexcept { recordingMode.store (mode); }
    int getRecordingMode() const noexcept { return recordingMode.load(); }
    /** Message thread: also tells a running recorder at once. */
    void setKeepAudio (bool keep);
    /** Message thread: added to every recorder made later. */
    void setRecorderListener (RecorderListener* listener) noexcept { recorderListener.store (listener); }
    /** Message thread: the take's sound, which every recorder made later times its frames on
        (null: the system's clock). It must outlive the render thread. */
    void setSoundClock (const RecordingSoundClock* clock) noexcept { soundClock.store (clock); }
    /** Any thread: the take ended at this moment (the take's, as Recorder::start and endTakeAt
        have it). The running recorder writes no frame taken later, however long the renderer
        takes to reach the stop. */
    void endTakeAt (double takeEndMs);

    /** The recording commands: folder, name, files, prepare, start, stop. */
    static bool isCommand (int id) noexcept;
    /** Render thread: one of the recording commands; true when the picture may change (prepare,
        start and stop rebind the recorded plane). Start and stop may carry the take's moment
        (the clock of endTakeAt) as their argument; without it the take starts when its recorder
        does. */
    bool handleMessage (const ControlMessage& message);

    bool prepareRecording (int plane);
    void startRecording (int plane, std::optional<double> takeStartMs = std::nullopt);
    /** takeEndMs: when the take ended, if known (as endTakeAt; a recorder started after the end
        was first told, by a start taken late, hears it here). */
    void stopRecording (std::optional<double> takeEndMs = std::nullopt);
    /** After each rendered frame: hands the recorded plane's picture to the running recorder.
        shownAtMs (juce::Time::getMillisecondCounterHiRes): the moment whose sound the picture
        shows, as Recorder::captureFrame. */
    void captureRecordingFrame (std::optional<double> shownAtMs);

    /** A recorder exists, records and is not stopping. */
    bool isRecording() const;
    /** Recording, and long enough that the render loop must keep drawing for it. */
    bool isRecordingFrameDue() const;
    /** The size the recorded plane's input is bound at: the recorder's while recording, the
        preset's once prepared for a start, else -1 × -1. */
    std::pair<int, int> getBindSize() const;

    const juce::StringArray& getRecordingFiles() const noexcept { return recordingFiles; }
    const juce::String& getRecordingAudioFile() const noexcept { return recordingAudioFile; }
    const juce::String& getOutputPath() const noexcept { return outputPath; }
    /** Render thread (tests): the recorder of the last preparation. */
    Recorder* getRecorder() const noexcept { return recorder.get(); }

private:
    static bool isVideoOff (int mode) noexcept { return mode == -1 || mode == -2; }
    void splitFileList();
    void retireRecorder();

    Tree tree;
    std::atomic<int> recordingMode { -1 };
    std::atomic<bool> keepAudio { false };
    std::atomic<RecorderListener*> recorderListener { nullptr };
    std::atomic<const RecordingSoundClock*> soundClock { nullptr };
    std::string recordingFileList;
    juce::StringArray recordingFiles;
    juce::String recordingAudioFile, outputPath;
    RecordingFileNameTemplate outputName { {}, "%Y %m %D - " };
    int recordedPlane = -1;
    int recordWidth = 0, recordHeight = 0;
    bool recorderPrepared = false;
    std::mutex recorderLock; // the recorder's replacement against the message thread's keep-audio setter
    std::shared_ptr<Recorder> recorder;
    std::vector<std::shared_ptr<Recorder>> finishing;

    JUCE_DECLARE_NON_COPYABLE (RenderTreeRecording)
};

} // namespace video
