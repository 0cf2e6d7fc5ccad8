/*
 * Runs a pad whose free play must end by itself. Switching free play on sets one-shot mode, tells
 * controls and listeners, then starts playback through the host. The processor's parameter
 * callback watches for a start followed by a stop and signals the message thread, where the pad
 * returns to loop mode. The plain flag belongs to the message thread; the two atomics carry the
 * watch between threads.
 */
#include "engine/session/PreviewPad.h"

#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/pads/PadAudioProcessor.h"

namespace marlowfen_engine
{

PreviewPad::PreviewPad (DeviceMapper* mapper, Host& h)
    : Pad (mapper, previewPosition, gridPad, previewPosition), host (h)
{
    setSaveToDatabase (false);
    // A command is described under the family it is added in: the pad's own, set before the pad's commands.
    setFamily (control::FamilyIndex ((std::uint32_t) getFamilyIndex()), control::DeviceIndex ((std::uint32_t) getDeviceIndex()),
               getFamilyName());
    addEngineControl (*this, new control::LogicMethodValueControl<PreviewPad> (this, &PreviewPad::setFreePlay, &PreviewPad::isFreePlay),
                      freePlayCommand, "FreePlayPause", "Play Unquantized", control::ioInOut);
    registerControls();
}

PreviewPad::~PreviewPad() = default;

// Changes the state without telling controls or listeners. Switching off also disarms the end
// watch; arming it is left to setPlaying().
void PreviewPad::assignFreePlay (bool on)
{
    freePlay = on;
    setFreePlayFlag (on);
    if (! on)
        freePlayRunning.store (false);
}

// The order matters: publishFreePlay() derives the play mode from the flag, and setPlaying() then
// reads both flag and mode.
void PreviewPad::setFreePlay (bool on)
{
    assignFreePlay (on);
    publishFreePlay();
    setPlaying (on);

    if (on)
    {
        publishString (playingTrackIdCommand, {});
        publishState (playPauseCommand, control::ControlValue::logic (isPlayPauseOn()));
    }
}

void PreviewPad::publishFreePlay()
{
    setPlayModeId (freePlay ? PadAudioProcessor::oneShotMode : PadAudioProcessor::loopMode);
    publishState (freePlayCommand, control::ControlValue::logic (freePlay));

    // A listener may remove itself or others during the call, so the index is checked against the
    // current size each time. With three listeners, if the call at 2 removes two, index 1 is
    // skipped and 0 is still called.
    for (int i = previewListeners.size(); --i >= 0;)
        if (i < previewListeners.size())
            previewListeners.getUnchecked (i)->freePlayChanged (this, freePlay);
}

void PreviewPad::addListener (Listener* listener)
{
    if (listener != nullptr)
        previewListeners.addIfNotAlreadyThere (listener);
}

void PreviewPad::removeListener (Listener* listener)
{
    previewListeners.removeFirstMatchingValue (listener);
}

void PreviewPad::onPress (bool down)
{
    Pad::onPress (down);

    // Without a running clock no grid point comes: the press is carried out now.
    if (host.isClockStopped())
        firePendingActionNow();
}

void PreviewPad::setPlaying (bool play)
{
    // The watch is reset and armed before the host is told, so a start reported at once is not
    // lost.
    freePlayHeardStarting.store (false);
    freePlayRunning.store (play && freePlay);
    host.setPreviewPlayState (play, freePlay);

    if (play)
    {
        if (auto* processor = dynamic_cast<PadAudioProcessor*> (getAudioProcessor()))
        {
            const int mode = getPlayModeId();
            processor->setPlayMode (mode);
            processor->setLooping (mode == PadAudioProcessor::loopMode || mode == PadAudioProcessor::holdLoopMode);
        }
    }
    else
    {
        assignFreePlay (false);
    }
}

void PreviewPad::loadMedia (const juce::String& path)
{
    Pad::loadMedia (path);
    assignFreePlay (false);
}

void PreviewPad::audioProcessorParameterChanged (ombra::OmbraAudioProcessor* processor, int index, float value)
{
    Pad::audioProcessorParameterChanged (processor, index, value);

    auto* padProcessor = dynamic_cast<PadAudioProcessor*> (processor);
    if (padProcessor == nullptr || padProcessor != getAudioProcessor()
        || padProcessor->idOfParameterIndex (index) != PadAudioProcessor::playbackStateId)
        return;

    // The state arrives as eighths, which a float holds exactly: 0.375 gives 3.
    const int state = (int) (value * 8.0f);
    if (state == PadAudioProcessor::startingState || state == PadAudioProcessor::playingState)
        freePlayHeardStarting.store (true);
    else if ((state == PadAudioProcessor::stoppingState || state == PadAudioProcessor::stoppedState) && freePlayHeardStarting.load()
             && freePlayRunning.exchange (false))
        endOfFreePlay.signalMessageThread();
}

void PreviewPad::freePlayEnded()
{
    if (! freePlay)
        return;

    // Playback may have been started again before this message came; free play then stays on.
    assignFreePlay (isPlaying());
    publishFreePlay();
}

} // namespace marlowfen_engine
