#pragma once

#include "engine/audio/AudioCapture.h"
#include "engine/audio/ColumnWorkers.h"
#include "engine/audio/GroupAudioProcessor.h"
#include "engine/audio/MarlowfenMiniFxFactory.h"
#include "engine/audio/PreviewPlayback.h"
#include "engine/audio/SkippedBlocks.h"
#include "engine/pads/RecordSampleAudioProcessor.h"
#include "engine/tempo/LinkWrapper.h"
#include "engine/tempo/LiveBpmDetector.h"
#include "engine/tempo/TempoHandOver.h"
#include "engine/tempo/MetronomeAudioProcessor.h"
#include "engine/tempo/SessionBeatDevice.h"
#include "fx/fx/W1LimiterFx.h"
#include "ombra/OmbraAudioProcessor.h"
#include "ombra/VuMeterAudioProcessor.h"
#include "ombra/warp/HandOverBudget.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace ombra
{
class Recorder;
} // namespace ombra

namespace marlowfen_engine
{

class PendrelAudioIO;

/** The drumming grid as the session's block sees it: it moves the drumming pads' processors into the
    drumming groups they were routed to since the last block. Audio thread, no allocation or lock. */
class DrummingRouting
{
public:
    virtual ~DrummingRouting() = default;
    virtual void applyPendingMoves() noexcept = 0;
};

/** The root of the session's audio graph, played by the virtual audio IO. Per block it applies the
    pad play requests written since the last block, starts and stops the master clock, advances it,
    or follows Link, renders the columns into the master buffer, applies solo and the master gain,
    hands a copy of the master to the output recorder through the record limiter, meters input and output,
    adds the metronome and limits the output. It
    owns every group (column), the beat device, the metronome, the live tempo detector (fed with
    the input only while input tempo analysis is on) and the Link wrapper.

    The columns render side by side on the column workers while the audio thread renders too, and
    are mixed in their order afterwards, so what is heard does not depend on the workers. A block
    the device asks for while a late batch still holds columns is played silent and rendered unheard
    before the next block that can be: the clock and the pads stay with the device's sample time,
    and a dropout costs the sound of its blocks, never the phase of what plays.

    processBlock, prepareToPlay and releaseResources run on the audio thread (the last two also on
    the message thread while no device runs); the rest on the message thread unless said otherwise.
    Message-thread code that changes the graph's structure holds getCallbackLock. */
class SessionAudioProcessor : public ombra::SessionAudioProcessorBase,
                              public ombra::OmbraAudioProcessor,
                              public ableton_link_wrapper::LinkWrapper::Listener,
                              public LiveBpmDetectorListener,
                              private ColumnWorkers::Renderer
{
public:
    enum Parameter
    {
        activePadsPerColumn, activeColumns, volume, mute, gain, soloActive, soloColumn, bypassClock,
        targetBpm, roll, rollValue, needFftOnPast, needPastAudio, numParameters
    };

    static constexpr int drummingSlot = 10, maxRows = 16;
    static constexpr double maxBpm = 999.99;

    static constexpr double linkQuantum = 640.0;

    /** rows columns of rows pads each, made by the factory. The device owner (may be null) gives
        the callback lock while a device runs. The session follows the Link wrapper (may be null)
        once its switch is on and peers exist. */
    SessionAudioProcessor (int rows, const GroupAudioProcessor::PadFactory& makePad, PendrelAudioIO* deviceOwner = nullptr,
                           std::unique_ptr<ableton_link_wrapper::LinkWrapper> link = ableton_link_wrapper::createLinkWrapper());
    ~SessionAudioProcessor() override;

    /** The device manager's callback lock while a device runs, else the processor's own lock. */
    const juce::CriticalSection& getCallbackLock() const;

    /** How late the output is heard after its block is rendered, in samples: the output limiter's
        look-ahead and the device's own output latency, as the device last reported it. Link's
        phase is taken for that moment, so peers hear beats together. Any thread. */
    int getOutputLatencySamples() const noexcept { return outputLatencySamples.load(); }
    /** The same in milliseconds; 0 while no device runs. Any thread. */
    double getOutputLatencyMs() const noexcept { return outputLatencyMs.load(); }
    /** The device's own output latency, told before every block: it may change while the device
        runs (a JACK server reports it from the output's connections, which it makes after the
        start and changes at any time). */
    void setDeviceOutputLatency (int samples) noexcept override;

    GroupAudioProcessor* getGroup (int index) const;
    int getNumGroups() const noexcept { return (int) groups.size(); }
    SessionBeatDevice* getBeatDevice (int index) const { return index == 0 ? beatDevice.get() : nullptr; }
    MetronomeAudioProcessor& getMetronome() noexcept { return metronome; }
    LiveBpmDetector& getLiveBpmDetector() noexcept { return liveBpmDetector; }
    BeatClock& getMasterClock() noexcept { return beatDevice->getBeatClock(); }
    double getSampleRate() const noexcept { return prepared.load() ? sampleRate : 0.0; }
    int getBlockSize() const noexcept { return prepared.load() ? blockSize : 0; }
    /** toMeterScale of a meter's level, channel -1 the mean. Any thread. */
    double getInputMeter (int channel) const;
    double getOutputMeter (int channel) const;
    /** The latest samples of the master output's first channel, after its gain and before the
        metronome, for the picture's waveforms and spectra. Any thread reads it. */
    const AudioCapture& getOutputCapture() const noexcept { return outputCapture; }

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

    /** The tempo the session asks for, kept as a double ("Target BPM" carries it to listeners);
        asked of Link too, which decides it while the session follows Link. */
    void setTempo (double bpm);
    double getTargetBpm() const noexcept { return requestedBpm.load(); }

    bool isLinkEnabled() const;
    void setLinkEnabled (bool on);
    /** Peers Link last reported. Any thread. */
    unsigned getNumLinkPeers() const noexcept { return linkPeers.load(); }

    /** Where tempi found outside the clock go to become the master tempo: the input analysis's, and
        Link's while no peer positions the clock. The session hands them to the clock's controller. */
    void setMasterTempoTarget (std::function<void (double bpm)> target) { masterTempo.setTarget (std::move (target)); }

    /** "Analyze Audio Input BPM": while on, every input block goes to the live tempo detector,
        whose tempo becomes the session's. Any thread. */
    void setAudioInputBpmAnalysis (bool on) { inputBpmAnalysis.store (on); }
    bool isAudioInputBpmAnalysisActive() const override { return inputBpmAnalysis.load(); }

    /** The recorder whose audio callback receives the master output (after the master gain,
        before the metronome) while it has files open; null for none. Takes the callback lock.
        The recorder gets a copy limited on its own, so recording never changes what is heard: each
        take (each preparation of the recorder's callback) starts with a reset limiter whose
        look-ahead is left out, so that the take's first sample is the first sample of master
        output rendered for it. Changing the recorder finishes the old one's take. */
    void setRecorder (ombra::Recorder* recorder);
    /** Hands the recorder what the record limiter still holds of the take (its look-ahead), so the
        take ends with the last block rendered for it; later blocks are not recorded until the next
        take. Call before the recorder pauses. Takes the callback lock. */
    void finishRecordingTake();

    /** The factory of the mini effects, over the two catalogues this processor owns. A mini FX
        host built with it runs its tempo update after its block (MiniFx::updateTempo). */
    ombra::MiniFxFactory& getMiniFxFactory() const noexcept { return *miniFxFactory; }

    /** Records the device input into a pad; its calls take their own lock. */
    RecordSampleAudioProcessor& getSampleRecorder() noexcept { return sampleRecorder; }
    /** Whether the sample recorder takes the drumming pads' sound instead of the device input (from
        the next block). Any thread. */
    void setRecordDrummingPads (bool drums) noexcept { recordDrums.store (drums); }

    /** The preview pad's processor, rendered into the master at every block, whatever the grid plays. */
    PadAudioProcessor& getPreviewProcessor() noexcept { return *previewProcessor; }
    /** Starts or stops the preview processor at the next block; a later call before it replaces an
        earlier one. Any thread. */
    void setPreviewPlayState (bool playing, bool freePlay) noexcept { preview.setPlayState (playing, freePlay); }

    /** Groups N .. 2N-1: one drumming group per column, each mixed with its column's channel by the
        mixer; made once, before the device runs. */
    void createDrummingGroups();
    GroupAudioProcessor* getDrummingGroup (int column) const;
    int getNumDrummingGroups() const noexcept { return (int) drummingGroups.size(); }
    /** Set while no block runs (the callback lock is taken); null for none. Not owned. */
    void setDrummingRouting (DrummingRouting* routing);
    /** The autopilot, run once a block after the clock advanced (its output is left alone). Set like
        the drumming grid; not owned. */
    void setAutopilot (ombra::OmbraAudioProcessor* autopilotProcessor);

    /** The threads that render the columns beside the audio thread: none until the program sets
        them (setNumColumnWorkers). Whatever their number, the output is the same. */
    ColumnWorkers& getColumnWorkers() noexcept { return columnWorkers; }
    /** While no block runs (the caller holds the callback lock). */
    void setNumColumnWorkers (int count);
    /** Whether blocks must end in time, as a device's do (the default): a column a worker has not
        finished when the block's time is up is silent in it. Offline renders turn it off, so every
        column is waited for. Any thread. */
    void setRealTime (bool mustEndInTime) noexcept { realTime.store (mustEndInTime); }
    /** Blocks played silent since construction: a late batch still held columns, or the block's
        time ran out rendering the blocks skipped before it. Any thread. */
    std::int64_t getNumSkippedBlocks() const noexcept { return skippedBlockCount.load (std::memory_order_relaxed); }
    /** Blocks the session's time fell behind the device's since construction: skipped blocks it
        gave up paying back (the machine could not within a block's time) or had no room to keep.
        Any thread. */
    std::int64_t getNumBlocksFallenBehind() const noexcept { return fallenBehindCount.load (std::memory_order_relaxed); }

    /** The stretcher hand-overs each block allows its pads, all columns together. Any thread. */
    ombra::HandOverBudget& getHandOverBudget() noexcept { return handOverBudget; }

    /** Asks the next block to start or stop the pad. Any thread (the pads' own quantised actions
        call it from the audio thread); column -1 means the drumming grid. */
    void setPadPlayState (int column, int row, bool play);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    // Link's own thread.
    void linkNumPeersChanged (unsigned numPeers) override;
    void linkTempoChanged (double bpm) override;
    // Message thread.
    void liveBpmDetected (double bpm) override;

private:
    const int rows;
    PendrelAudioIO* const deviceOwner;
    juce::CriticalSection ownLock;
    TempoHandOver masterTempo;   // before its senders: it goes after them
    LiveBpmDetector liveBpmDetector;
    std::unique_ptr<ableton_link_wrapper::LinkWrapper> link;
    std::unique_ptr<SessionBeatDevice> beatDevice;
    // The catalogues before the creator, whose factory points at them.
    std::array<ombra::MiniFxCatalogue, 2> miniFxCatalogues;
    MarlowfenMiniFxFactoryCreator miniFxFactoryCreator;
    ombra::MiniFxFactory* miniFxFactory = nullptr;
    ombra::HandOverBudget handOverBudget;   // before the groups: their pads point at it
    std::vector<std::unique_ptr<GroupAudioProcessor>> groups, drummingGroups;
    ColumnWorkers columnWorkers { *this };   // after the groups: its workers stop before they go
    SkippedBlocks skippedBlocks;   // audio thread
    std::atomic<std::int64_t> skippedBlockCount { 0 }, fallenBehindCount { 0 };
    // What the columns of the block in progress render: set by the audio thread before a batch.
    int columnChannels = 0, columnSamples = 0;
    juce::MidiBuffer* columnMidi = nullptr;
    std::atomic<bool> realTime { true };
    std::unique_ptr<PadAudioProcessor> previewProcessor;
    PreviewPlayback preview;
    DrummingRouting* drummingRouting = nullptr;        // changed under the callback lock
    ombra::OmbraAudioProcessor* autopilot = nullptr;   // changed under the callback lock
    ombra::VuMeterAudioProcessor inputMeter, outputMeter;
    AudioCapture outputCapture;
    MetronomeAudioProcessor metronome;
    RecordSampleAudioProcessor sampleRecorder;
    std::atomic<bool> recordDrums { false };
    juce::AudioBuffer<float> drumsMix;   // the drumming groups alone, while they are recorded
    ombra::Recorder* recorder = nullptr;   // changed under the callback lock
    // What is recorded is a copy limited on its own; what is heard is limited last.
    fx::W1LimiterFx recordLimiter, outputLimiter;
    audio::ProcessBuffer<float> limiterView;
    audio::PrepareSettings limiterSettings {};
    static constexpr int maxRecordChannels = 16;
    juce::AudioBuffer<float> recordCopy;
    // The take being recorded: audio thread, or the message thread under the callback lock.
    std::uint32_t takeSerial = 0;
    int takeDelayLeft = 0;
    bool takeTailSent = false;

    // The pad-state grid: one byte per slot and row (bit 0 play, bit 1 dirty), never resized.
    static constexpr std::uint8_t playBit = 1, dirtyBit = 2;
    std::array<std::array<std::atomic<std::uint8_t>, maxRows>, drummingSlot + 1> padStates {};
    std::atomic<bool> padStatesDirty { false };

    std::atomic<bool> prepared { false };
    int deviceOutputLatency = 0; // as the device last told it, from prepare to release
    std::atomic<int> outputLatencySamples { fx::LimiterKernel::latency };
    std::atomic<double> outputLatencyMs { 0.0 };
    std::atomic<double> requestedBpm { 120.0 };
    std::atomic<bool> linkSwitch { false }, inputBpmAnalysis { false };
    std::atomic<unsigned> linkPeers { 0 };
    double sampleRate = 0.0;
    int blockSize = 0;
    bool anythingActive = false;
    float lastMasterGain = 1.0f;
    int previousActiveColumns = 0;

    void applyPadStates();
    void applyPadState (int slot, int row, std::uint8_t state, bool wasActive);
    bool isAnyPadActive() const;
    /** True when Link positions the clock in this block, due that many samples before the present. */
    bool followLink (int samplesBeforeNow);
    void driveClock (bool synced);
    /** The picture and Link hear how late the output is heard: the limiter's look-ahead and the
        device's latency. */
    void tellOutputLatency();
    void feedRecorder (const juce::AudioBuffer<float>& buffer);
    /** The drumming groups into the block; recorded on their own first when they are being recorded. */
    void renderDrumming (int activeColumnCount, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void startTake (std::uint32_t serial);
    /** Under the callback lock: what the record limiter holds of the take goes to the recorder. */
    void sendTakeTail();
    /** Limits numSamples of the source (null: silence) in the record copy and hands them on. */
    void recordLimited (const juce::AudioBuffer<float>* source, int numSamples);
    void pushToRecorder (int channels, int count);
    void limit (fx::W1LimiterFx& limiter, juce::AudioBuffer<float>& buffer);
    /** When the block's columns must be done, or null when they are waited for to the end. */
    const timespec* blockDeadline (timespec& storage, int numSamples) const noexcept;
    static bool hasPassed (const timespec* deadline) noexcept;
    /** Renders the blocks skipped since the last one rendered, oldest first; false when the graph is
        still held by a late batch or the time ran out, and the device's block cannot render now. */
    bool renderSkippedBlocks (juce::MidiBuffer& midi, const timespec* deadline);
    /** One block of the session, due samplesBeforeNow before the device's present block. */
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, const timespec* deadline, int samplesBeforeNow);
    void renderColumn (int column) noexcept override;
    void renderGroups (int end, int activePads, int activeColumnCount, int soloedColumn,
                       juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, const timespec* deadline);
    void renderDrummingGroups (int activeColumnCount, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void applyMasterGain (juce::AudioBuffer<float>& buffer);
    int toCount (int code, int total) const;
};

} // namespace marlowfen_engine
