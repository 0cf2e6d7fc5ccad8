#pragma once

#include "engine/audio/GroupAudioProcessor.h"
#include "engine/tempo/SessionBeatDevice.h"
#include "ombra/OmbraAudioProcessor.h"
#include "ombra/VuMeterAudioProcessor.h"

#include <array>
#include <memory>
#include <vector>

namespace marlowfen_engine
{

class PendrelAudioIO;

/** The root of the session's audio graph, played by the virtual audio IO. Per block it applies the
    pad play requests written since the last block, starts and stops the master clock, advances it,
    renders the columns into the master buffer, applies solo and the master gain, and meters input
    and output. It owns every group (column) and the beat device.

    processBlock, prepareToPlay and releaseResources run on the audio thread (the last two also on
    the message thread while no device runs); the rest on the message thread unless said otherwise.
    Message-thread code that changes the graph's structure holds getCallbackLock. */
class SessionAudioProcessor : public ombra::SessionAudioProcessorBase,
                              public ombra::OmbraAudioProcessor
{
public:
    enum Parameter
    {
        activePadsPerColumn, activeColumns, volume, mute, gain, soloActive, soloColumn, bypassClock,
        targetBpm, roll, rollValue, needFftOnPast, needPastAudio, numParameters
    };

    static constexpr int drummingSlot = 10, maxRows = 16;
    static constexpr double maxBpm = 999.99;

    /** rows columns of rows pads each, made by the factory. The device owner (may be null) gives
        the callback lock while a device runs. */
    SessionAudioProcessor (int rows, const GroupAudioProcessor::PadFactory& makePad, PendrelAudioIO* deviceOwner = nullptr);
    ~SessionAudioProcessor() override;

    /** The device manager's callback lock while a device runs, else the processor's own lock. */
    const juce::CriticalSection& getCallbackLock() const;

    GroupAudioProcessor* getGroup (int index) const;
    int getNumGroups() const noexcept { return (int) groups.size(); }
    SessionBeatDevice* getBeatDevice (int index) const { return index == 0 ? beatDevice.get() : nullptr; }
    BeatClock& getMasterClock() noexcept { return beatDevice->getBeatClock(); }
    double getSampleRate() const noexcept { return prepared.load() ? sampleRate : 0.0; }
    int getBlockSize() const noexcept { return prepared.load() ? blockSize : 0; }
    /** toMeterScale of a meter's level, channel -1 the mean. Any thread. */
    double getInputMeter (int channel) const;
    double getOutputMeter (int channel) const;

    float getSessionParameter (int code) const { return getParameter (code); }
    void setSessionParameter (int code, float value, bool notify);
    int getParameterCode (int index) const noexcept;

    float getMasterVolume() const { return getParameter (volume); }
    void setMasterVolume (float value);
    bool isMasterMuted() const { return getParameter (mute) >= 0.5f; }
    void setMasterMuted (bool muted);
    double getMasterGainDb() const;
    void setMasterGainDb (double decibels);

    /** At most one column is soloed; returns whether anything changed. */
    bool setSolo (int column, bool on);
    bool isColumnSoloed (int column) const;
    /** Target 0 the master, t > 0 group t - 1; a length of 0 switches the roll off. */
    void setRoll (int target, double lengthInBeats);
    static float rollValueFromLength (double lengthInBeats) noexcept;

    /** The tempo the session asks for, kept as a double ("Target BPM" carries it to listeners). */
    void setTempo (double bpm);
    double getTargetBpm() const noexcept { return requestedBpm.load(); }

    /** Asks the next block to start or stop the pad. Any thread (the pads' own quantised actions
        call it from the audio thread); column -1 means the drumming grid. */
    void setPadPlayState (int column, int row, bool play);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    const int rows;
    PendrelAudioIO* const deviceOwner;
    juce::CriticalSection ownLock;
    std::unique_ptr<SessionBeatDevice> beatDevice;
    std::vector<std::unique_ptr<GroupAudioProcessor>> groups;
    ombra::VuMeterAudioProcessor inputMeter, outputMeter;

    // The pad-state grid: one byte per slot and row (bit 0 play, bit 1 dirty), never resized.
    static constexpr std::uint8_t playBit = 1, dirtyBit = 2;
    std::array<std::array<std::atomic<std::uint8_t>, maxRows>, drummingSlot + 1> padStates {};
    std::atomic<bool> padStatesDirty { false };

    std::atomic<bool> prepared { false };
    std::atomic<double> requestedBpm { 120.0 };
    double sampleRate = 0.0;
    int blockSize = 0;
    bool anythingActive = false;
    float lastMasterGain = 1.0f;
    int previousActiveColumns = 0;

    void applyPadStates();
    bool applyPadState (int slot, int row, std::uint8_t state, bool wasActive);
    bool isAnyPadActive() const;
    void driveClock();
    void renderGroups (int start, int end, int activePads, int activeColumnCount, int soloedColumn,
                       juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void applyMasterGain (juce::AudioBuffer<float>& buffer);
    int toCount (int code, int total) const;
};

} // namespace marlowfen_engine
