/*
 * Turns the session's recording messages into the life of one recorder after another. The text
 * commands only store values. Preparing retires the old recorder, makes a new one and binds the
 * recorded plane at the preset's size; starting prepares again, names the file and binds at the
 * size the recorder settled on. While it runs, each capture call lets the recorder read the
 * plane's texture back, and stopping returns the plane to the output's size. Only the render
 * thread replaces the recorder, under recorderLock, so its own reads go without the lock while
 * calls from other threads take it.
 */
#include "video/render/RenderTreeRecording.h"

#include "video/core/ControlMessage.h"
#include "video/core/RenderCommands.h"
#include "video/media/Recorder.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTextureManager.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace video
{

namespace render_tree_recording
{
/** Reads the texture's picture, blue, green, red, alpha, top row first, into pixels; false when
    there is no such texture or it is not width × height. */
bool readTexture (const std::string& name, std::uint8_t* pixels, int width, int height)
{
    const auto texture = name.empty() ? Ogre::TexturePtr() : Ogre::TextureManager::getSingleton().getByName (name, "General");
    // Refused before a byte is written: the box below claims width × height × 4 bytes of the
    // caller's memory, whatever the texture's real size.
    if (! texture || (int) texture->getWidth() != width || (int) texture->getHeight() != height)
        return false;
    const Ogre::PixelBox box ((Ogre::uint32) width, (Ogre::uint32) height, 1, Ogre::PF_BYTE_BGRA, pixels);
    if (auto* target = texture->getBuffer()->getRenderTarget())
        target->copyContentsToMemory (box, box);
    else
        texture->getBuffer()->blitToMemory (box);
    return true;
}

/** The take's moment a start or stop carries; none unless it is a finite number. */
std::optional<double> momentOf (const ControlMessage& message)
{
    const auto value = message.getArg0();
    // The type is checked before converting: a missing argument would convert to 0.0 and pass for
    // a real moment.
    if (! value.isDouble() && ! value.isInt() && ! value.isInt64())
        return std::nullopt;
    const auto ms = (double) value;
    return std::isfinite (ms) ? std::optional<double> (ms) : std::nullopt;
}
} // namespace render_tree_recording

RenderTreeRecording::RenderTreeRecording (Tree owner) : tree (std::move (owner))
{
    outputName.setExtension (".tmp");
}

RenderTreeRecording::~RenderTreeRecording()
{
    // The stop comes before the lock and the release, so the recorder is already ending its take
    // when it is let go.
    if (recorder != nullptr)
        recorder->stop();
    // Shutting down: here the recorders may take their time to finish their files.
    const std::lock_guard<std::mutex> guard (recorderLock);
    recorder.reset();
    finishing.clear();
}

void RenderTreeRecording::setKeepAudio (bool keep)
{
    keepAudio = keep;
    const std::lock_guard<std::mutex> guard (recorderLock);
    // Under the lock the recorder cannot be moved to the finishing list between the null check and
    // the call.
    if (recorder != nullptr)
        recorder->setKeepAudioFile (keep);
}

void RenderTreeRecording::endTakeAt (double takeEndMs)
{
    const std::lock_guard<std::mutex> guard (recorderLock);
    if (recorder != nullptr)
        recorder->endTakeAt (takeEndMs);
}

bool RenderTreeRecording::isRecording() const
{
    // A stopping recorder no longer counts, so a new take can be prepared while the old file is
    // still being finished.
    return recorder != nullptr && recorder->isRecording() && ! recorder->isStopping();
}

bool RenderTreeRecording::isRecordingFrameDue() const
{
    return isRecording() && recorder->isRecordingLongEnough();
}

std::pair<int, int> RenderTreeRecording::getBindSize() const
{
    if (isRecording())
        return { recorder->getWidth(), recorder->getHeight() };
    // Starting clears recorderPrepared, so once a started take stops this gives -1 × -1 again.
    return recorderPrepared ? std::pair<int, int> { recordWidth, recordHeight } : std::pair<int, int> { -1, -1 };
}

bool RenderTreeRecording::isCommand (int id) noexcept
{
    // A range check: it holds only while the recording commands' ids lie together between these
    // two.
    return id >= RenderCommands::SetRecordingFolder && id <= RenderCommands::StopRecording;
}

bool RenderTreeRecording::handleMessage (const ControlMessage& message)
{
    using namespace RenderCommands;
    // Only a text argument counts (the toolkit's text of a NaN is undefined).
    const auto text = [&message] { return message.getArg0().isString() ? message.getArg0().toString() : juce::String(); };
    const auto moment = [&message] { return render_tree_recording::momentOf (message); };
    switch (message.getId())
    {
        case SetRecordingFolder: outputName.setFolder (text()); return false;
        case SetRecordingFileName: outputName.setPattern (text()); return false;
        // Kept as text and split only by prepareRecording; a list sent between prepare and start
        // still counts, since starting prepares again.
        case SetRecordingFiles: recordingFileList = text().toStdString(); return false;
        case PrepareRecording: prepareRecording (1); return true;
        case StartRecording: startRecording (1, moment()); return true;
        case StopRecording: stopRecording (moment()); return true;
        default: return false;
    }
}

void RenderTreeRecording::splitFileList()
{
    recordingFiles.clear();
    recordingFiles.addTokens (juce::String (recordingFileList), ";", "");
    recordingFiles.trim();
    // Empty entries go before the count below: "a;;c" becomes two files, so c is not taken for the
    // sound.
    recordingFiles.removeEmptyStrings();
    // With two or more files the third is the sound; with one, that one. (Two leave it empty.)
    recordingAudioFile = recordingFiles.size() == 1 ? recordingFiles[0] : recordingFiles[2];
    // "a;b;c" leaves a and b with c as the sound; "a" leaves no files, only the sound. With two
    // files the sound is empty and nothing is removed.
    recordingFiles.removeString (recordingAudioFile);
}

void RenderTreeRecording::retireRecorder()
{
    // Recorders that have finished are dropped here, at the next preparation, not when they
    // finish. The list needs no lock, as other threads never touch it.
    finishing.erase (std::remove_if (finishing.begin(), finishing.end(), [] (const auto& r) { return ! r->isFinishing(); }),
                     finishing.end());
    const std::lock_guard<std::mutex> guard (recorderLock);
    if (recorder != nullptr)
        finishing.push_back (std::move (recorder));
}

bool RenderTreeRecording::prepareRecording (int plane)
{
    recorderPrepared = false;
    const int mode = recordingMode.load();
    if (isVideoOff (mode) || isRecording())
        return false;
    recordedPlane = plane;
    // Before the new recorder is made, so that the one just replaced is counted among those still
    // finishing when the store is chosen below.
    retireRecorder();
    auto made = std::make_shared<Recorder> (mode);
    made->setKeepAudioFile (keepAudio.load());
    // A recorder still finishing reads its frames from the store's file: this one keeps its own.
    if (std::any_of (finishing.begin(), finishing.end(), [] (const auto& r) { return r->isFinishing(); }))
        made->useMemoryStore();
    if (auto* listener = recorderListener.load())
        made->addListener (listener);
    made->setSoundClock (soundClock.load());
    {
        // Published only once its settings, listener and clock are in place: another thread never
        // finds it half set up.
        const std::lock_guard<std::mutex> guard (recorderLock);
        recorder = std::move (made);
    }
    tree.requestRedraw();
    splitFileList();
    std::tie (recordWidth, recordHeight) = Recorder::getPresetSize (mode);
    tree.bindInput (recordedPlane, recordWidth, recordHeight, false);
    // A preset without a positive size leaves nothing prepared, and getBindSize goes on giving -1
    // × -1.
    recorderPrepared = recordWidth > 0 && recordHeight > 0;
    return recorderPrepared;
}

void RenderTreeRecording::startRecording (int plane, std::optional<double> takeStartMs)
{
    if (isVideoOff (recordingMode.load()) || isRecording())
        return;
    // Even after a separate prepare command: each take gets a recorder of its own, with the mode
    // and file list as they are now.
    prepareRecording (plane);
    outputName.setExtension (juce::String (".") + Recorder::getRecordedVideoExtension());
    outputName.setSuffix (" Video");
    const auto output = outputName.makeFile (juce::Time::getCurrentTime(), {}, false);
    // Cleared before the attempt, so that a failed start does not leave the preset's size reported
    // as the bound one.
    recorderPrepared = false;
    outputPath = output.getFullPathName();
    if (output == juce::File()
        || ! recorder->start (outputPath, recordingAudioFile, recordingFiles.joinIntoString (";"), recordWidth, recordHeight, takeStartMs))
        return;
    // The recorder may have fitted the size to the picture's shape: the plane renders at its size.
    tree.bindInput (recordedPlane, recorder->getWidth(), recorder->getHeight(), true);
}

void RenderTreeRecording::stopRecording (std::optional<double> takeEndMs)
{
    // The end is told before the stop, so the recorder knows which frames are too late when it
    // begins to finish.
    if (takeEndMs.has_value())
        endTakeAt (*takeEndMs);
    if (recorder != nullptr)
        recorder->stop();
    // Still -1 when nothing was ever prepared: then no input was bound and none needs restoring.
    if (recordedPlane >= 0)
        tree.bindInput (recordedPlane, -1, -1, false);
}

void RenderTreeRecording::captureRecordingFrame (std::optional<double> shownAtMs)
{
    if (! isRecording())
        return;
    const auto name = tree.inputTextureName (recordedPlane); // looked up again: the texture may be new
    // The callback holds name by reference, so it is valid only until captureFrame returns.
    recorder->captureFrame ([&name] (std::uint8_t* pixels, int width, int height) {
        return render_tree_recording::readTexture (name, pixels, width, height);
    }, shownAtMs);
}

} // namespace video
