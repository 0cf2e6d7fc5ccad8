/*
 * Answers the render thread's questions about the session and carries shader reports back to the
 * pads. Reads go straight to the audio processors, and a missing processor, group or pad gives
 * zero or false. Reports take two steps: they are stored by slot under declaredLock, then
 * handleAsyncUpdate() delivers them on the message thread. Callers must mind the index, whose
 * meaning differs between the level, the captured sound and the switches.
 */
#include "video/core/SessionSync.h"

#include "engine/audio/GroupAudioProcessor.h"
#include "engine/audio/SessionAudioProcessor.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Session.h"

#include <algorithm>

namespace marlowfen_engine_video
{

SessionSync::SessionSync (marlowfen_engine::Session& s, int size) : session (s), gridSize (size) {}

// Index 0 is the master or the audio input, and columns start at 1, so 3 reads getGroup (2).
// Negative indices give 0. The other audio methods take a negative index for the master instead.
float SessionSync::getLevel (int index)
{
    auto* root = session.getAudioProcessor();
    if (root == nullptr)
        return 0.0f;
    // The generators follow the input instead of the master while the performer has them react to it.
    if (index == 0)
        return (float) (session.isReactingToAudioInput() ? root->getInputMeter (-1) : root->getOutputMeter (-1));
    auto* group = index > 0 ? root->getGroup (index - 1) : nullptr;
    return group != nullptr ? (float) group->getMeterLevel() : 0.0f;
}

int SessionSync::getSpectrum (int index, float* out, int count, float smoothing)
{
    auto* root = session.getAudioProcessor();
    // Returning 0 here leaves the caller's buffer as it was, unlike getWaveform(), which fills it
    // with zeros.
    if (root == nullptr || index >= 0)
        return 0;
    return spectrum.analyse (root->getOutputCapture(), out, count, smoothing);
}

int SessionSync::getWaveform (int index, float* out, int count)
{
    if (out == nullptr || count <= 0)
        return 0;
    auto* root = session.getAudioProcessor();
    const auto copied = root != nullptr && index < 0 ? root->getOutputCapture().copyLatest (out, count) : 0;
    // The part not captured is silenced: if 200 of 512 samples were copied, entries 200 to 511
    // become 0 and 200 is returned.
    std::fill (out + copied, out + count, 0.0f);
    return copied;
}

// A negative index sets the session's parameter; from 0 up it is the group's own number, without
// the offset getLevel() uses. The two parameter numbers belong to different processors and are not
// interchangeable.
void SessionSync::setSwitch (int index, bool on, int sessionParameter, int groupParameter)
{
    auto* root = session.getAudioProcessor();
    if (root == nullptr)
        return;
    if (index < 0)
        root->setSessionParameter (sessionParameter, on ? 1.0f : 0.0f, false);
    else if (auto* group = root->getGroup (index))
        group->setGroupParameter (groupParameter, on ? 1.0f : 0.0f, false);
}

void SessionSync::setAnalysisSwitch1 (int index, bool on)
{
    setSwitch (index, on, marlowfen_engine::SessionAudioProcessor::needFftOnPast,
               marlowfen_engine::GroupAudioProcessor::needFftOnPast);
}

void SessionSync::setAnalysisSwitch2 (int index, bool on)
{
    setSwitch (index, on, marlowfen_engine::SessionAudioProcessor::needPastAudio,
               marlowfen_engine::GroupAudioProcessor::needPastAudio);
}

marlowfen_engine::Pad* SessionSync::padOf (int slot) const
{
    // With a grid size of 8, slots 0 to 63 are valid and slot 19 is column 2, row 3. The range
    // check comes first, so a negative slot is never divided.
    return slot >= 0 && slot < gridSize * gridSize ? session.getPad (slot / gridSize, slot % gridSize) : nullptr;
}

marlowfen_engine::PadAudioProcessor* SessionSync::processorOf (int slot) const
{
    auto* pad = padOf (slot);
    // Null when the slot has no pad, or when its processor is absent or of another type.
    return pad != nullptr ? dynamic_cast<marlowfen_engine::PadAudioProcessor*> (pad->getAudioProcessor()) : nullptr;
}

double SessionSync::getPadPosition (int slot)
{
    auto* processor = processorOf (slot);
    return processor != nullptr ? processor->getPositionMs() : 0.0; // 0 while a new source is installed
}

double SessionSync::getPadPlayTime (int slot)
{
    auto* processor = processorOf (slot);
    return processor != nullptr ? processor->getPlayedMs() : 0.0;
}

bool SessionSync::isPadPlaying (int slot)
{
    auto* pad = padOf (slot);
    return pad != nullptr && pad->isPlaying();
}

double SessionSync::getOutputLatencyMs()
{
    auto* root = session.getAudioProcessor();
    return root != nullptr ? root->getOutputLatencyMs() : 0.0;
}

double SessionSync::getClockValue()
{
    auto* root = session.getAudioProcessor();
    // Counts beats, not real time: 4 beats give 2000 at whatever tempo they were played.
    return root != nullptr ? root->getMasterClock().getBeatsElapsed() * 500.0 : 0.0;
}

void SessionSync::shaderInputsDeclared (int slot, const juce::Array<juce::var>& inputs)
{
    if (slot < 0 || slot >= gridSize * gridSize)
        return;

    // A value that is a list (a point, a colour) is copied whole: the message thread must not share
    // it with the source that reported it.
    std::vector<marlowfen_engine::Pad::GeneratorControl> controls;
    controls.reserve ((size_t) inputs.size());
    for (const auto& input : inputs)
        controls.push_back ({ input.getProperty ("type", {}).toString(), input.getProperty ("name", {}).toString(),
                              input.getProperty ("normalValue", {}).clone() });

    {
        // The list is built before locking, so the lock covers only the move. A newer list
        // replaces an undelivered one for the same slot, and it must be stored before the update
        // is triggered.
        const juce::ScopedLock sl (declaredLock);
        declared[slot] = std::move (controls);
    }
    triggerAsyncUpdate();
}

void SessionSync::shaderFailed (int slot, const juce::String& why)
{
    if (slot < 0 || slot >= gridSize * gridSize)
        return;
    {
        const juce::ScopedLock sl (declaredLock);
        failures[slot] = why;
    }
    triggerAsyncUpdate();
}

void SessionSync::handleAsyncUpdate()
{
    std::map<int, std::vector<marlowfen_engine::Pad::GeneratorControl>> taken;
    std::map<int, juce::String> failed;
    {
        // Swapping empties both maps under a short lock; the pads are then called without it, so a
        // report from the render thread need not wait for them.
        const juce::ScopedLock sl (declaredLock);
        taken.swap (declared);
        failed.swap (failures);
    }
    for (const auto& [slot, controls] : taken)
        if (auto* pad = padOf (slot))
            pad->declareGeneratorControls (controls);
    // Failures follow the controls, so a slot with both gets its controls first.
    for (const auto& [slot, why] : failed)
        if (auto* pad = padOf (slot))
            pad->reportShaderFailure (why);
}

} // namespace marlowfen_engine_video
