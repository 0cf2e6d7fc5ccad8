#pragma once

#include "engine/audio/GroupAudioProcessor.h"
#include "ombra/sources/MediaSource.h"

#include <atomic>
#include <memory>

namespace engine_tests
{

/** A pad that plays a constant level, or a sawtooth climbing 1/1000 per sample counted over the
    whole stream (so lost or repeated samples show), while it is started. */
class TestPad : public marlowfen_engine::PadProcessor
{
public:
    explicit TestPad (const juce::String& name, float padLevel = 0.25f, bool sawtooth = false)
        : PadProcessor (name, 0, 2), level (padLevel), useSawtooth (sawtooth) {}

    void prepareToPlay (double, int) override { prepared = true; }
    void releaseResources() override { prepared = false; }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        if (! playing.load())
        {
            buffer.clear();
            return;
        }
        const auto l = level.load();
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            const auto value = useSawtooth ? l * ((float) (position % 1000) / 1000.0f + 0.001f) : l;
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, value);
        }
    }

    void startPlayback (int) override { playing = true; ++starts; }
    void stopPlayback (int) override { playing = false; }
    bool isPlaying() const override { return playing.load(); }
    bool isActive() const override { return playing.load(); }
    bool isRecording() const override { return recording.load(); }

    // The clip goes in at once and stays, device or none, as in the real pad: the contract test
    // (PadProcessorContractTest) runs the same steps against both.
    void setSource (ombra::MediaSource* newSource, double bpm, int beats) override
    {
        source.reset (newSource);
        sourceBpm = bpm;
        sourceBeats = beats;
        awaitingSource = false;
    }
    bool unloadSource() override
    {
        source.reset();
        return true;
    }
    void setAwaitingSource() override { awaitingSource = true; }
    void setLengthFollowsClock (bool follows) override { lengthFollowsClock = follows; }
    void setClockTempo (double bpm) override { clockBpm = bpm; }
    ombra::MediaSource* getSource() const override { return source.get(); }
    double getLengthMs() const override { return source != nullptr ? source->getLengthMs() : 0.0; }
    void start (bool) override { ++clipStarts; }
    void setClockJumped (bool jumped) override { jumps += jumped ? 1 : 0; }

    std::atomic<float> level;
    std::atomic<bool> playing { false }, recording { false };
    std::atomic<int> starts { 0 }, clipStarts { 0 }, jumps { 0 };
    bool prepared = false;
    std::unique_ptr<ombra::MediaSource> source;
    double sourceBpm = 0.0, clockBpm = 0.0;
    int sourceBeats = 0;
    bool awaitingSource = false, lengthFollowsClock = false;

private:
    const bool useSawtooth;
    long long position = 0;
};

/** Makes test pads for a group or session. */
inline marlowfen_engine::GroupAudioProcessor::PadFactory makeTestPads (float level = 0.25f, bool sawtooth = false)
{
    return [=] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* { return new TestPad (name, level, sawtooth); };
}

inline TestPad& testPad (marlowfen_engine::GroupAudioProcessor& group, int row)
{
    return *static_cast<TestPad*> (group.getPad (row));
}

} // namespace engine_tests
