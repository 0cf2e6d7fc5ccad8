#pragma once

#include "engine/audio/PadProcessor.h"
#include "ombra/AlignedAudioBuffer.h"
#include "ombra/EQAudioProcessor.h"
#include "ombra/VuMeterAudioProcessor.h"

#include <functional>
#include <memory>
#include <vector>

namespace fx
{
class MacroFx;
}

namespace marlowfen_engine
{

/** One column of the grid: renders its pads, sums them into a private stereo buffer, runs the
    column's gain stage, EQ and filter ("BiFilter": low-pass below the middle, high-pass above),
    meters it, fades it in and out when the column is activated,
    deactivated, muted or soloed away, and adds it into the master buffer.

    The session calls the audio operations once per block, on the audio thread under its lock
    (renderColumn possibly on one of its column workers meanwhile, one thread a column at a time);
    the column controls come from the message thread as plain values applied at the next block.
    Pad structure changes are made from the session's block or under its callback lock. */
class GroupAudioProcessor : public ombra::OmbraAudioProcessor
{
public:
    /** Makes the processor of a new pad: its name and whether it belongs to a main column. */
    using PadFactory = std::function<PadProcessor* (const juce::String& name, bool mainColumn)>;

    enum Parameter { gain, volume, mute, eqHi, eqMid, eqLow, biFilter, roll, rollValue, needFftOnPast, needPastAudio, numParameters };
    enum FadeState { audible, silent, fadingIn, fadingOut };

    static constexpr double minGainDb = -12.0, maxGainDb = 12.0;

    GroupAudioProcessor (const juce::String& name, int groupIndex, int rows, int padCount, const PadFactory& makePad);
    ~GroupAudioProcessor() override;

    PadProcessor* getPad (int row) const;
    void setPad (int row, PadProcessor* pad);
    void addPad (PadProcessor* pad);
    void removePad (PadProcessor* pad);
    int getNumPads() const noexcept { return (int) pads.size(); }
    void setActivePadCount (int limit);
    int getActivePadCount() const noexcept { return activePadCount.load(); }

    /** From the session's column pass. Audio thread. */
    void makeAudible();
    void makeSilent();
    void setSoloed (bool soloed);
    /** Tells every pad of the column that the clock jumped. */
    void setClockJumped (bool jumped);
    int getFadeState() const noexcept { return fadeState.load(); }

    // Column controls. Message thread.
    void setMuteFlag (bool muted);
    bool getMuteFlag() const noexcept { return muteFlag.load(); }
    void setVolume (float volume);
    float getVolume() const { return getParameter (volume); }
    void setGainDb (double decibels);
    double getGainDb() const;
    /** Band 0 low, 1 mid, 2 high, from a control 0..1. */
    void setEqBand (int band, float control);
    float getEqBand (int band) const;
    float getGroupParameter (int code) const { return getParameter (code); }
    void setGroupParameter (int code, float value, bool notify);
    /** The parameter code of a parameter index (the same here), -1 outside the table. */
    int getParameterCode (int index) const noexcept;
    /** The meter's mean level on the 0..1 meter scale. Any thread. */
    double getMeterLevel() const;
    /** Whether the last notified change came from the group's own input; reading clears it. */
    bool consumeChangedFlag() noexcept { return changedFromOwnInput.exchange (false); }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    /** Adds the column into the master buffer: renderColumn, then addInto. */
    void processBlock (juce::AudioBuffer<float>& master, juce::MidiBuffer& midi) override;
    /** Renders the column's pads and chain into the column's own mix (at most 2 channels), touching
        nothing outside the column: a column worker runs it while other columns render. */
    void renderColumn (int numChannels, int numSamples, juce::MidiBuffer& midi);
    /** Adds the mix of the last renderColumn into the master, unless the column stayed muted. */
    void addInto (juce::AudioBuffer<float>& master) const;

    /** "Gain" as decibels, 20 log10 (2 g); and back, clamped to 0..1. */
    static double gainToDb (double gain) noexcept;
    static float dbToGain (double decibels) noexcept;

private:
    const int groupIndex;
    const bool isDrumming;
    std::vector<PadProcessor*> pads;
    std::atomic<int> activePadLimit { 1 << 30 }, activePadCount { 0 };
    std::atomic<int> fadeState { audible };
    std::atomic<bool> muteFlag { false }, soloed { false }, changedFromOwnInput { false };
    bool lastMuted = false;
    bool heard = false;   // whether the last rendered mix goes into the master
    float lastGain = 1.0f;
    ombra::AlignedAudioBuffer mix, scratch;
    ombra::VuMeterAudioProcessor meter;
    ombra::EQAudioProcessor eq;
    std::unique_ptr<fx::MacroFx> filter;
    float lastFilter = 0.5f;
    bool prepared = false;
    double sampleRate = 0.0;
    int blockSize = 0;

    void renderPads (int numChannels, int numSamples, juce::MidiBuffer& midi);
    void applyGainStage();
    void setFilterKnob (float value);
    void applyFilter();
    void updateActivePadCount();
};

} // namespace marlowfen_engine
