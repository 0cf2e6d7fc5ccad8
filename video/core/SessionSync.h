#pragma once

#include "engine/session/Pad.h"
#include "video/core/SyncAudio.h"
#include "video/core/SyncClock.h"
#include "video/core/SyncISF.h"
#include "video/core/SpectrumAnalyser.h"

#include <map>
#include <vector>

namespace marlowfen_engine
{
class PadAudioProcessor;
class Session;
} // namespace marlowfen_engine

namespace marlowfen_engine_video
{

/** What the render thread reads of the session: levels from the meters, pad positions and play
    times from the pads' audio processors, the beat clock's running total. Each answer reads fields
    the audio thread writes, without a lock and without allocating; a frame may mix values of two
    audio blocks, which a picture tolerates.

    Waveforms and spectra are those of the master output's captured samples; the columns' own
    sound is not captured, so a column's answers nothing (size 0, zeros). The analysis switches
    reach the processors' parameters.

    The inputs a slot's shader declares go to the slot's pad as its generator's controls, on the
    message thread: the pad and its states belong to it. Only the latest list of each slot is kept
    until then. Created and deleted on the message thread, after the render thread stopped. */
class SessionSync : public video::SyncAudio, public video::SyncClock, public video::SyncISF, private juce::AsyncUpdater
{
public:
    /** gridSize: pads per column and row of the slot numbering (slot = column × gridSize + row). */
    SessionSync (marlowfen_engine::Session& session, int gridSize);

    // SyncAudio
    float getLevel (int index) override;
    int getSpectrum (int index, float* out, int count, float smoothing) override;
    int getWaveform (int index, float* out, int count) override;
    void setAnalysisSwitch1 (int index, bool on) override;
    void setAnalysisSwitch2 (int index, bool on) override;

    // SyncClock
    double getPadPosition (int slot) override;
    double getPadPlayTime (int slot) override;
    bool isPadPlaying (int slot) override;
    double getOutputLatencyMs() override;
    double getClockValue() override;

    // SyncISF
    void shaderInputsDeclared (int slot, const juce::Array<juce::var>& inputs) override;
    void shaderFailed (int slot, const juce::String& why) override;
    float getIsfValue() override { return 1.0f; }
    bool getIsfFlag() override { return true; }

private:
    marlowfen_engine::PadAudioProcessor* processorOf (int slot) const;
    void setSwitch (int index, bool on, int sessionParameter, int groupParameter);
    marlowfen_engine::Pad* padOf (int slot) const;
    void handleAsyncUpdate() override;

    marlowfen_engine::Session& session;
    const int gridSize;
    SpectrumAnalyser spectrum; // render thread
    juce::CriticalSection declaredLock;
    std::map<int, std::vector<marlowfen_engine::Pad::GeneratorControl>> declared; // by slot, under declaredLock
    std::map<int, juce::String> failures;                                          // by slot, under declaredLock
};

} // namespace marlowfen_engine_video
