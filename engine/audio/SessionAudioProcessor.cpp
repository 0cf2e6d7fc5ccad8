/*
 * Renders the session block by block: input, clock, pads, columns, drumming groups, preview,
 * master gain, recording, metronome and limiter, in that order. Requests from other threads wait
 * in parameters and atomics until the audio thread reads them at the start of a block. Columns
 * render on workers that may outlast the block's deadline; processBlock then keeps the blocks that
 * cannot touch the graph and renders them later. For the same reason, code that changes the graph
 * takes getCallbackLock and also settles the workers before it touches anything they read.
 */
#include "engine/audio/SessionAudioProcessor.h"

#include "control/RealTimeStatePoster.h"
#include "engine/audio/PendrelAudioIO.h"
#include "engine/pads/PadAudioProcessor.h"
#include "ombra/GainRamp.h"
#include "ombra/rec/Recorder.h"
#include "ombra/rec/RecorderCallback.h"
#include "ombra/rec/RecorderThread.h"

#include <cmath>

namespace marlowfen_engine
{

namespace session_audio_processor
{
// The position in this array is the parameter code. The constructor registers names and defaults
// side by side in this order, so a new parameter needs an entry in both arrays at the same place.
const char* const parameterNames[] = { "Active Pads Per Column", "Active Columns", "Volume", "Mute", "Gain",
                                       "Solo Active", "Solo Column", "Bypass Clock", "Target BPM", "Roll",
                                       "Roll Value", "Need FFT On Past", "Need Past Audio" };
// Tempo is held as a share of 999.99, so 120 BPM is stored as about 0.12. The clock starts out
// bypassed.
const float defaults[] = { 0.0f, 0.0f, 0.7f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, (float) (120.0 / 999.99), 0.0f, 0.0f, 0.0f, 0.0f };
// rollValueFromLength turns a position in this table into the roll value, so reordering or
// inserting lengths changes what stored values mean.
constexpr double rollLengths[] = { 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 4, 8, 16 };
} // namespace session_audio_processor

SessionAudioProcessor::SessionAudioProcessor (int rowCount, const GroupAudioProcessor::PadFactory& makePad,
                                              PendrelAudioIO* owner,
                                              std::unique_ptr<ableton_link_wrapper::LinkWrapper> linkWrapper)
    : OmbraAudioProcessor ("Session", 0, 4),
      rows (juce::jlimit (1, maxRows, rowCount)), deviceOwner (owner),
      liveBpmDetector (*this), link (std::move (linkWrapper)),
      previewProcessor (std::make_unique<PadAudioProcessor> ("PreviewPadAudioProcessor", true)), preview (*previewProcessor),
      inputMeter (2, 0.4f, 0.8f, 2.0f), outputMeter (2, 0.4f, 0.8f, 2.0f)
{
    // From here on Link may call back into this object; the destructor takes the listener off
    // again.
    if (link != nullptr)
        link->addListener (this);
    for (int code = 0; code < numParameters; ++code)
        addParameter (session_audio_processor::parameterNames[code], session_audio_processor::defaults[code]);

    beatDevice = std::make_unique<SessionBeatDevice>();
    miniFxFactory = miniFxFactoryCreator.createFactory (miniFxCatalogues[0], miniFxCatalogues[1]);
    for (int i = 0; i < rows; ++i)
        groups.push_back (std::make_unique<GroupAudioProcessor> ("Col" + juce::String (i + 1), i, rows, rows, makePad));
}

// The listener is removed before the link is destroyed, and the link goes explicitly here, while
// the members its callbacks write to still exist.
SessionAudioProcessor::~SessionAudioProcessor()
{
    if (link != nullptr)
        link->removeListener (this);
    link.reset();
}

// Returns the lock that keeps blocks out: with an open device, the one the device manager holds
// around its callback, otherwise ownLock, which processBlock takes itself. The answer changes when
// a device opens or closes, so ask for it at each use instead of storing it.
const juce::CriticalSection& SessionAudioProcessor::getCallbackLock() const
{
    if (deviceOwner != nullptr && deviceOwner->getDeviceManager().getCurrentAudioDevice() != nullptr)
        return deviceOwner->getDeviceManager().getAudioCallbackLock();
    return ownLock;
}

GroupAudioProcessor* SessionAudioProcessor::getGroup (int index) const
{
    return juce::isPositiveAndBelow (index, (int) groups.size()) ? groups[(size_t) index].get() : nullptr;
}

// Builds the drumming groups once; a second call returns at the first test. The vector grows under
// the callback lock, so no block walks it meanwhile.
void SessionAudioProcessor::createDrummingGroups()
{
    if (! drummingGroups.empty())
        return;
    const juce::ScopedLock sl (getCallbackLock());
    // The lock alone is not enough: workers may still be rendering columns of a late batch after
    // their block has returned.
    columnWorkers.settle();
    for (int i = 0; i < rows; ++i)
    {
        // The pads come later, from the drumming grid; index N + i marks the group as a drumming one.
        drummingGroups.push_back (std::make_unique<GroupAudioProcessor> ("DrumCol" + juce::String (i + 1), rows + i, rows, 0, nullptr));
        // Groups made after prepareToPlay missed it and are prepared here with the stored rate and
        // block size; groups made earlier are prepared there with the others.
        if (prepared.load())
            drummingGroups.back()->prepareToPlay (sampleRate, blockSize);
    }
}

GroupAudioProcessor* SessionAudioProcessor::getDrummingGroup (int column) const
{
    return juce::isPositiveAndBelow (column, (int) drummingGroups.size()) ? drummingGroups[(size_t) column].get() : nullptr;
}

// Null detaches the routing. Once this returns, no block uses the previous one, as the swap waits
// for the block in progress and for late columns.
void SessionAudioProcessor::setDrummingRouting (DrummingRouting* routing)
{
    const juce::ScopedLock sl (getCallbackLock());
    columnWorkers.settle();
    drummingRouting = routing;
}

// Null switches the autopilot off; renderBlock tests the pointer in every block.
void SessionAudioProcessor::setAutopilot (ombra::OmbraAudioProcessor* autopilotProcessor)
{
    const juce::ScopedLock sl (getCallbackLock());
    columnWorkers.settle();
    autopilot = autopilotProcessor;
}

double SessionAudioProcessor::getInputMeter (int channel) const
{
    return ombra::VuMeterAudioProcessor::toMeterScale (inputMeter.getLevel (channel));
}

double SessionAudioProcessor::getOutputMeter (int channel) const
{
    return ombra::VuMeterAudioProcessor::toMeterScale (outputMeter.getLevel (channel));
}

void SessionAudioProcessor::setSessionParameter (int code, float value, bool notify)
{
    setParameter (code, value, notify);
}

// Parameters are registered in code order, so a valid index is its own code; anything else gives
// -1.
int SessionAudioProcessor::getParameterCode (int index) const noexcept
{
    return isParameterIndex (index) ? index : -1;
}

// A NaN or infinite value is dropped and leaves the volume as it was; finite ones are clamped to
// 0..1.
void SessionAudioProcessor::setMasterVolume (float value)
{
    if (std::isfinite (value))
        setParameter (volume, juce::jlimit (0.0f, 1.0f, value));
}

void SessionAudioProcessor::setMasterMuted (bool muted)
{
    if (muted != isMasterMuted())
        setParameter (mute, muted ? 1.0f : 0.0f);
}

double SessionAudioProcessor::getMasterGainDb() const
{
    return GroupAudioProcessor::gainToDb (getParameter (gain));
}

// The decibels are clamped first and then compared with what the stored parameter reads back as,
// so a repeated value sets nothing.
void SessionAudioProcessor::setMasterGainDb (double d)
{
    if (! std::isfinite (d))
        return;
    d = juce::jlimit (GroupAudioProcessor::minGainDb, GroupAudioProcessor::maxGainDb, d);
    if (d != getMasterGainDb())
        setParameter (gain, GroupAudioProcessor::dbToGain (d));
}

// Soloing the column that is already soloed changes nothing and returns false; switching off ends
// the solo whichever column is named. The groups are told their state in either case.
bool SessionAudioProcessor::setSolo (int column, bool on)
{
    const auto count = (int) groups.size();
    bool changed = false;
    if (on != (getParameter (soloActive) >= 0.5f) || (on && ! isColumnSoloed (column)))
    {
        // The column is stored before the switch, so a block that runs between the two does not
        // solo the previous column. It is kept as a share: column 2 of 4 is 0.5, which toCount
        // reads back as (int) (4 * 0.5) = 2.
        if (on)
            setParameter (soloColumn, (float) column / (float) count);
        setParameter (soloActive, on ? 1.0f : 0.0f);
        changed = true;
    }
    for (int i = 0; i < count; ++i)
        groups[(size_t) i]->setSoloed (on && i == column);
    return changed;
}

bool SessionAudioProcessor::isColumnSoloed (int column) const
{
    return getParameter (soloActive) >= 0.5f && column == toCount (soloColumn, (int) groups.size());
}

// Maps a length to its table position divided by ten: 0.25 is at position 2 and gives 0.2, and
// 0.333 lies within the 0.001 tolerance of 1/3 and gives 0.3. A length outside the table gives
// 1.0. The negated test also sends NaN to 0.
float SessionAudioProcessor::rollValueFromLength (double length) noexcept
{
    if (! (length > 0.0))
        return 0.0f;
    for (int i = 0; i < 10; ++i)
        if (std::abs (session_audio_processor::rollLengths[i] - length) <= 0.001)
            return (float) i / 10.0f;
    return 1.0f;
}

// Target 0 is the whole session and target n is column n - 1; a target without a column is
// ignored. A length of zero or less switches the roll off.
void SessionAudioProcessor::setRoll (int target, double length)
{
    const auto on = length > 0.0 ? 1.0f : 0.0f;
    const auto value = rollValueFromLength (length);
    if (target == 0)
    {
        setParameter (roll, on);
        setParameter (rollValue, value);
    }
    else if (auto* group = getGroup (target - 1))
    {
        group->setGroupParameter (GroupAudioProcessor::roll, on, false);
        group->setGroupParameter (GroupAudioProcessor::rollValue, value, false);
    }
}

// The tempo is offered to Link first. While Link is enabled the parameter is left alone here, and
// linkTempoChanged sets it when Link reports its tempo.
void SessionAudioProcessor::setTempo (double bpm)
{
    if (! std::isfinite (bpm) || bpm < 0.0)
        return;
    requestedBpm.store (bpm);
    if (link != nullptr)
    {
        link->requestTempo (bpm);
        if (link->isEnabled())
            return;
    }
    setParameter (targetBpm, (float) (bpm / maxBpm));
}

bool SessionAudioProcessor::isLinkEnabled() const
{
    return link != nullptr && link->isEnabled();
}

// The exchange lets just a real change through to the link. followLink reads the same switch on
// the audio thread, so switching off ends the following at the next block.
void SessionAudioProcessor::setLinkEnabled (bool on)
{
    if (link != nullptr && linkSwitch.exchange (on) != on)
        link->setEnabled (on);
}

void SessionAudioProcessor::linkNumPeersChanged (unsigned numPeers)
{
    linkPeers.store (numPeers);
}

// Takes over a tempo reported by Link: the parameter follows it if it differs, and without peers
// it is posted to the master clock too. Zero is accepted for the parameter but not posted.
void SessionAudioProcessor::linkTempoChanged (double bpm)
{
    if (! std::isfinite (bpm) || bpm < 0.0)
        return;
    requestedBpm.store (bpm);
    const auto value = (float) (bpm / maxBpm);
    if (getParameter (targetBpm) != value)
        setParameterNotifyingHost (targetBpm, value);
    // With peers the audio thread sets the clock from Link's session state itself.
    if (bpm > 0.0 && linkPeers.load() == 0)
        masterTempo.post (bpm);
}

// Zero is refused here, although setTempo would take it. The tempo is posted to the master clock
// even when setTempo returned early because Link is enabled.
void SessionAudioProcessor::liveBpmDetected (double bpm)
{
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return;
    setTempo (bpm);
    notifyParameterListeners (targetBpm);
    masterTempo.post (bpm);
}

// When the recorder really changes, the old one first gets the samples still held in the limiter,
// so its take ends complete. This has to happen before the pointer moves, as sendTakeTail writes
// to the current recorder.
void SessionAudioProcessor::setRecorder (ombra::Recorder* newRecorder)
{
    const juce::ScopedLock sl (getCallbackLock());
    columnWorkers.settle();
    if (newRecorder != recorder)
        sendTakeTail();
    recorder = newRecorder;
}

// Leaves the request in one byte per pad, so the last call before a block wins. A negative column
// addresses the drumming slot; slots and rows out of range are ignored.
void SessionAudioProcessor::setPadPlayState (int column, int row, bool play)
{
    const auto slot = column < 0 ? drummingSlot : column;
    if (! juce::isPositiveAndBelow (slot, drummingSlot + 1) || ! juce::isPositiveAndBelow (row, maxRows))
        return;
    // The byte is written before the common flag. The flag's release pairs with the acquire in
    // applyPadStates, so a block that sees the flag also sees the byte, and both byte accesses can
    // stay relaxed.
    padStates[(size_t) slot][(size_t) row].store ((std::uint8_t) ((play ? playBit : 0) | dirtyBit), std::memory_order_relaxed);
    padStatesDirty.store (true, std::memory_order_release);
}

// Turns a 0..1 share into a whole number, rounding down: 0.7 of 8 gives 5. The test for a finite
// value comes before the cast, because converting NaN to int is undefined.
int SessionAudioProcessor::toCount (int code, int total) const
{
    const auto value = getParameter (code);
    return std::isfinite (value) ? juce::jlimit (0, total, (int) (total * value)) : 0;
}

// Prepares the whole graph while no block runs. Late columns are settled first, since they use the
// groups and buffers that are about to be resized.
void SessionAudioProcessor::prepareToPlay (double rate, int block)
{
    columnWorkers.settle();
    sampleRate = rate;
    blockSize = block;
    for (auto& group : groups)
        group->prepareToPlay (rate, block);
    for (auto& group : drummingGroups)
        group->prepareToPlay (rate, block);
    preview.prepareToPlay (rate, block);
    beatDevice->prepareToPlay (rate, block);
    const audio::PrepareSettings settings { rate, block };
    // The effects share this memory; releaseResources frees it again, after the groups have been
    // released.
    fx::Fx::allocateSharedScratch (settings);
    columnWorkers.prepare (block);
    skippedBlocks.prepare (juce::jmax (2, getTotalNumInputChannels(), getTotalNumOutputChannels()), block, rate);
    inputMeter.prepareToPlay (rate, block);
    outputMeter.prepareToPlay (rate, block);
    recordLimiter.prepare (settings);
    // Kept because startTake prepares the record limiter again for every take, on the audio
    // thread.
    limiterSettings = settings;
    // At least as long as the limiter's latency, so the silence that flushes a take fits in one
    // pass.
    recordCopy.setSize (juce::jmax (2, getTotalNumOutputChannels()), juce::jmax (fx::LimiterKernel::latency, block), false, false, true);
    drumsMix.setSize (juce::jmax (2, getTotalNumOutputChannels()), juce::jmax (1, block), false, false, true);
    if (link != nullptr)
        link->setQuantum (linkQuantum);
    // Needs the sample rate stored above, to turn samples into milliseconds and into Link's
    // microseconds.
    tellOutputLatency();
    metronome.setBeatClock (&getMasterClock());
    metronome.prepareToPlay (rate, block);
    sampleRecorder.setBeatClock (&getMasterClock());
    sampleRecorder.prepareToPlay (rate, block);
    outputLimiter.prepare (settings);
    liveBpmDetector.prepareToPlay (rate, block);
    prepared.store (true);
}

// Settles the workers before anything they use is released. The device latency goes back to zero,
// so the published figure falls to the limiter's own until setDeviceOutputLatency is called again.
void SessionAudioProcessor::releaseResources()
{
    columnWorkers.settle();
    prepared.store (false);
    deviceOutputLatency = 0;
    outputLatencySamples.store (fx::LimiterKernel::latency);
    outputLatencyMs.store (0.0);
    for (auto& group : groups)
        group->releaseResources();
    for (auto& group : drummingGroups)
        group->releaseResources();
    preview.releaseResources();
    beatDevice->releaseResources();
    fx::Fx::freeSharedScratch();
    skippedBlocks.release();
    inputMeter.releaseResources();
    outputMeter.releaseResources();
    recordLimiter.release();
    metronome.releaseResources();
    outputLimiter.release();
    liveBpmDetector.releaseResources();
}

// Carries out one pad request on the audio thread. Asking a playing pad to play, or a stopped one
// to stop, leaves the pad as it is.
void SessionAudioProcessor::applyPadState (int slot, int row, std::uint8_t state, bool wasActive)
{
    auto* pad = slot < (int) groups.size() ? groups[(size_t) slot]->getPad (row) : nullptr;
    if (pad == nullptr)
        return;

    if ((state & playBit) == 0)
    {
        if (pad->isPlaying())
            pad->stopPlayback (1);
        return;
    }

    anythingActive = true;
    auto& clock = getMasterClock();
    // A clock driven from outside is not started here; it runs by its own source.
    if (! clock.isRunning() && clock.isInternallyDriven())
    {
        // The pad starts in the block the clock starts in, at the clock's first sample: a pad started
        // a block later takes its phase a block behind the grid and keeps it for as long as it loops.
        beatDevice->startClock();
        // Only the first play after silence lifts the bypass; with pads already active the
        // parameter keeps its value.
        if (! wasActive)
            setParameter (bypassClock, 0.0f);
    }

    if (! pad->isPlaying())
        pad->startPlayback (1);
}

// Applies waiting requests and decides whether anything is active. A block with requests keeps the
// previous answer, so after the last pad stops the flag stays set for that block, and the next
// block without requests works it out afresh.
void SessionAudioProcessor::applyPadStates()
{
    const bool wasActive = anythingActive;
    // The flag is cleared before the scan: a request that arrives during it sets the flag again
    // and is found in the next block at the latest.
    if (padStatesDirty.exchange (false, std::memory_order_acquire))
    {
        for (int slot = 0; slot <= drummingSlot; ++slot)
            for (int row = 0; row < maxRows; ++row)
            {
                auto& entry = padStates[(size_t) slot][(size_t) row];
                auto state = entry.load (std::memory_order_relaxed);
                // A request written meanwhile fails the exchange and waits for the next block.
                if ((state & dirtyBit) != 0 && entry.compare_exchange_strong (state, (std::uint8_t) (state & ~dirtyBit)))
                    applyPadState (slot, row, state, wasActive);
            }
    }
    else
    {
        anythingActive = false;
    }

    if (! anythingActive)
        anythingActive = isAnyPadActive();
}

bool SessionAudioProcessor::isAnyPadActive() const
{
    // A take into a pad runs on the clock from its first block: one started while the clock stood
    // starts it in that block, before the pad it records into has played.
    if (sampleRecorder.isRecording())
        return true;
    for (auto& group : groups)
        for (int row = 0; row < rows; ++row)
            if (auto* pad = group->getPad (row); pad != nullptr && (pad->isPlaying() || pad->isActive()))
                return true;
    return false;
}

// Lets Link set tempo and beat for this block and returns true when it did. It needs the switch on
// and at least one peer; otherwise driveClock runs the clock.
bool SessionAudioProcessor::followLink (int samplesBeforeNow)
{
    if (link == nullptr)
        return false;
    // Called in every block with a link, even when the result is not used for want of peers.
    link->onAudioBlock();
    double tempo = 0.0, phase = 0.0;
    unsigned peers = 0;
    link->getSessionState (tempo, phase, peers);
    if (peers == 0 || ! linkSwitch.load())
        return false;
    // Link gives the beat of the present; a skipped block rendered late takes the beat it was due at.
    if (samplesBeforeNow > 0 && sampleRate > 0.0)
    {
        // fmod keeps the sign of its first argument, so a negative phase is moved up by one
        // quantum. At 120 BPM and 48000 Hz, 24000 samples are one beat: with a quantum of 4, phase
        // 0.25 becomes -0.75 and then 3.25.
        phase = std::fmod (phase - samplesBeforeNow / sampleRate * tempo / 60.0, linkQuantum);
        if (phase < 0.0)
            phase += linkQuantum;
    }
    beatDevice->startClock();
    beatDevice->setTempoAndBeat (tempo, phase);
    return true;
}

// Starts, stops or rewinds the clock, unless Link has set it. It runs after applyPadStates,
// because the choice depends on anythingActive and on a bypass that a starting pad may just have
// lifted.
void SessionAudioProcessor::driveClock (bool synced)
{
    const bool metronomeOn = metronome.isEnabled();
    const bool bypass = getParameter (bypassClock) >= 0.5f;
    if (! synced)
    {
        // This case has to come before the plain bypass, which would stop the clock under a
        // running metronome. Without bypass and with nothing playing, the clock is left as it is.
        if (bypass && metronomeOn && ! anythingActive)
            beatDevice->resetClock();
        else if (bypass)
            beatDevice->stopClock (! anythingActive);
        else if (anythingActive || metronomeOn)
            beatDevice->startClock();
    }
    // With the metronome on, a stop request sends the clock back to its start and it keeps running.
    if (metronomeOn && ! anythingActive && bypass)
        setParameter (bypassClock, 0.0f);
}

// Feeds the recorder while its outputs are open. A new serial marks a new take and resets the
// limiter first; once a take's tail has gone out, later blocks add nothing until the serial
// changes.
void SessionAudioProcessor::feedRecorder (const juce::AudioBuffer<float>& buffer)
{
    if (recorder == nullptr || ! recorder->getThread().hasOpenOutputs())
        return;
    if (const auto serial = recorder->getRecorderCallback().getTakeSerial(); serial != takeSerial)
        startTake (serial);
    if (! takeTailSent)
        recordLimited (&buffer, buffer.getNumSamples());
}

void SessionAudioProcessor::setDeviceOutputLatency (int samples) noexcept
{
    // A negative latency counts as zero, and an unchanged one returns early, so Link is not told
    // the same value again.
    samples = juce::jmax (0, samples);
    if (samples == deviceOutputLatency)
        return;
    deviceOutputLatency = samples;
    tellOutputLatency();
}

// The output is late by the limiter's look-ahead plus the device's latency. A sum of 480 samples
// at 48000 Hz is published as 10 ms and told to Link as 10000 microseconds.
void SessionAudioProcessor::tellOutputLatency()
{
    const auto samples = fx::LimiterKernel::latency + deviceOutputLatency;
    outputLatencySamples.store (samples);
    if (sampleRate <= 0.0)
        return;
    outputLatencyMs.store (samples * 1000.0 / sampleRate);
    if (link != nullptr)
        link->setOutputLatency (std::chrono::microseconds (juce::roundToInt (samples * 1.0e6 / sampleRate)));
}

void SessionAudioProcessor::startTake (std::uint32_t serial)
{
    // Every take starts from a silent limiter: nothing of the last take's end leaks into it.
    takeSerial = serial;
    recordLimiter.prepare (limiterSettings);
    // As many samples are dropped at the start of a take as sendTakeTail pushes out at its end, so
    // a take of 1000 input samples is recorded as 1000 samples.
    takeDelayLeft = fx::LimiterKernel::latency;
    takeTailSent = false;
}

// Call this while the recorder's outputs are still open: once they are closed, sendTakeTail
// returns without writing the end of the take.
void SessionAudioProcessor::finishRecordingTake()
{
    const juce::ScopedLock sl (getCallbackLock());
    columnWorkers.settle();
    sendTakeTail();
}

void SessionAudioProcessor::sendTakeTail()
{
    if (recorder == nullptr || takeTailSent || ! recorder->getThread().hasOpenOutputs())
        return;
    // A take that no block reached yet holds nothing in the limiter.
    const auto serial = recorder->getRecorderCallback().getTakeSerial();
    // Silence pushes the last real samples out of the look-ahead. With a different serial the
    // limiter still holds the previous take, which must not reach this one.
    if (serial == takeSerial)
        recordLimited (nullptr, fx::LimiterKernel::latency);
    // Marked as ended even if nothing was sent, so a late block with the same serial is not
    // appended to the take.
    takeSerial = serial;
    takeTailSent = true;
}

// Works on a copy, so the record limiter does not alter what goes to the output. A null source
// stands for silence.
void SessionAudioProcessor::recordLimited (const juce::AudioBuffer<float>* source, int numSamples)
{
    const auto capacity = recordCopy.getNumSamples();
    // Nothing has been prepared yet; with a step of zero the loop below would not advance.
    if (capacity == 0)
        return;
    const auto channels = source != nullptr ? juce::jmin (source->getNumChannels(), recordCopy.getNumChannels())
                                            : recordCopy.getNumChannels();
    // Longer blocks go through in pieces: 1200 samples with room for 512 are recorded as 512, 512
    // and 176.
    for (int from = 0; from < numSamples; from += capacity)
    {
        const auto count = juce::jmin (capacity, numSamples - from);
        for (int ch = 0; ch < channels; ++ch)
        {
            if (source != nullptr)
                recordCopy.copyFrom (ch, 0, *source, ch, from, count);
            else
                recordCopy.clear (ch, 0, count);
        }
        limiterView.view (recordCopy.getArrayOfWritePointers(), channels, count);
        recordLimiter.process (limiterView);
        pushToRecorder (channels, count);
    }
}

void SessionAudioProcessor::pushToRecorder (int channels, int count)
{
    // The limiter's first output after a reset is its look-ahead's silence, not the take's audio.
    const auto skip = juce::jmin (takeDelayLeft, count);
    // With 64 samples left to skip and pieces of 48, the first piece is dropped whole, and the
    // second loses 16 and sends its last 32.
    takeDelayLeft -= skip;
    if (skip == count)
        return;
    std::array<const float*, maxRecordChannels> pointers {};
    for (int ch = 0; ch < juce::jmin (channels, maxRecordChannels); ++ch)
        pointers[(size_t) ch] = recordCopy.getReadPointer (ch, skip);
    recorder->getAudioCallback().audioDeviceIOCallbackWithContext (pointers.data(), juce::jmin (channels, maxRecordChannels),
                                                                   nullptr, 0, count - skip, {});
}

void SessionAudioProcessor::limit (fx::W1LimiterFx& limiter, juce::AudioBuffer<float>& buffer)
{
    limiterView.view (buffer);
    limiter.process (limiterView);
}

// The block size is prepared again because the new workers have not had it. Settling comes first,
// so no worker is replaced in the middle of a column.
void SessionAudioProcessor::setNumColumnWorkers (int count)
{
    const juce::ScopedLock sl (getCallbackLock());
    columnWorkers.settle();
    columnWorkers.setNumWorkers (count);
    columnWorkers.prepare (blockSize);
}

// Returns a pointer into the caller's storage, which must outlive its use, or null for no time
// limit when not running in real time or without a sample rate.
const timespec* SessionAudioProcessor::blockDeadline (timespec& storage, int numSamples) const noexcept
{
    if (! realTime.load() || sampleRate <= 0.0)
        return nullptr;
    // The block's own duration from its start: past it the output is late whatever the columns do.
    clock_gettime (CLOCK_MONOTONIC, &storage);
    // The sum can pass one second, so it is carried over: 995000000 ns plus 512 samples at 48000
    // Hz (10666666 ns) becomes one second more and 5666666 ns.
    const auto nanoseconds = (long long) storage.tv_nsec + (long long) (1.0e9 * numSamples / sampleRate);
    storage.tv_sec += (time_t) (nanoseconds / 1000000000);
    storage.tv_nsec = (long) (nanoseconds % 1000000000);
    return &storage;
}

// Takes the channel count, length and MIDI from the members renderGroups fills in before it hands
// the columns to the workers. The result stays in the group until addInto mixes it.
void SessionAudioProcessor::renderColumn (int column) noexcept
{
    groups[(size_t) column]->renderColumn (columnChannels, columnSamples, *columnMidi);
}

void SessionAudioProcessor::renderGroups (int end, int activePads, int activeColumnCount, int soloedColumn,
                                          juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, const timespec* deadline)
{
    for (int n = 0; n < end; ++n)
    {
        auto& group = *groups[(size_t) n];
        if (activePads >= 0)
            group.setActivePadCount (activePads);
        if (n < activeColumnCount && n < previousActiveColumns)
        {
            if (soloedColumn < 0 || n == soloedColumn)
                group.makeAudible();
            else
                group.makeSilent();
        }
        else if (n < activeColumnCount)
            group.makeAudible();
        else
            group.makeSilent();
    }

    // Must be set before render, as the columns read these from the workers' threads. A column not
    // done by the deadline is left out of this mix, and its group is not touched until the workers
    // have caught up.
    columnChannels = buffer.getNumChannels();
    columnSamples = buffer.getNumSamples();
    columnMidi = &midi;
    columnWorkers.render (end, deadline);
    // Mixed in the columns' order whichever thread rendered them: the sum is the same every time.
    for (int i = 0; i < end; ++i)
        if (columnWorkers.isColumnDone (i))
            groups[(size_t) i]->addInto (buffer);
}

void SessionAudioProcessor::renderDrummingGroups (int activeColumnCount, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A drumming group sounds with its column: silent while the column is out of the active size.
    for (int i = 0; i < (int) drummingGroups.size(); ++i)
    {
        auto& group = *drummingGroups[(size_t) i];
        if (i < activeColumnCount)
            group.makeAudible();
        else
            group.makeSilent();
        group.processBlock (buffer, midi);
    }
}

// With drum recording on, the drumming groups render into a mix of their own first, so the sample
// recorder hears them without the columns; the mix is then added to the output.
void SessionAudioProcessor::renderDrumming (int activeColumnCount, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto channels = juce::jmin (buffer.getNumChannels(), drumsMix.getNumChannels());
    if (! recordDrums.load() || buffer.getNumSamples() > drumsMix.getNumSamples() || channels == 0)
    {
        renderDrummingGroups (activeColumnCount, buffer, midi);
        return;
    }

    // A view of the prepared storage, as long as this block: no allocation for so few channels.
    juce::AudioBuffer<float> drums (drumsMix.getArrayOfWritePointers(), channels, buffer.getNumSamples());
    drums.clear();
    renderDrummingGroups (activeColumnCount, drums, midi);
    sampleRecorder.processBlock (drums, midi);
    for (int ch = 0; ch < channels; ++ch)
        buffer.addFrom (ch, 0, drums, ch, 0, buffer.getNumSamples());
}

// Volume times the gain in decibels: 0.7 at +6 dB is about 1.4. The ramp starts from the previous
// block's gain, so a volume step or a mute does not click.
void SessionAudioProcessor::applyMasterGain (juce::AudioBuffer<float>& buffer)
{
    auto target = isMasterMuted() ? 0.0f : (float) (getParameter (volume) * std::pow (10.0, getMasterGainDb() / 20.0));
    if (! std::isfinite (target))
        target = 0.0f;
    ombra::applyGainRamp (buffer, lastMasterGain, target);
    lastMasterGain = target;
}

void SessionAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Control states published from inside the block take the centre's lock-free way.
    const control::RealTimeStatePoster::ScopedRealTimeThread realTimeThread;
    const juce::ScopedLock sl (ownLock);
    timespec deadlineStorage {};
    // Taken before the backlog is worked off, so the skipped blocks and the current one share a
    // single block's time.
    const auto* deadline = blockDeadline (deadlineStorage, buffer.getNumSamples());
    if (renderSkippedBlocks (midi, deadline))
    {
        renderBlock (buffer, midi, deadline, 0);
        return;
    }

    // The device's time moves on all the same: the block is rendered, unheard, once the graph is
    // free again. Only a dropout longer than the room kept, or one the machine cannot pay back
    // within a block's time, moves the session behind the device.
    if (! skippedBlocks.keep (buffer))
        fallenBehindCount.fetch_add (1, std::memory_order_relaxed);
    buffer.clear();
    skippedBlockCount.fetch_add (1, std::memory_order_relaxed);
}

// Returns true once the graph is free and no kept block is left, false when late columns are still
// running at the deadline. A skipped block can itself leave late columns, so catchUp is asked
// again after each one.
bool SessionAudioProcessor::renderSkippedBlocks (juce::MidiBuffer& midi, const timespec* deadline)
{
    // Columns of a late batch still render on their workers: no block touches the graph until it
    // ends. The blocks skipped meanwhile go first, as they would have, while the block's time lasts.
    while (columnWorkers.catchUp (deadline))
    {
        if (skippedBlocks.isEmpty())
            return true;
        // A machine too loaded to pay a dropout back within a block never would: waiting on would
        // keep every block after it silent. The session falls behind the device by what is left,
        // as it did before blocks were kept, and plays on.
        if (hasPassed (deadline))
        {
            fallenBehindCount.fetch_add (skippedBlocks.getNumBlocksKept(), std::memory_order_relaxed);
            skippedBlocks.dropAll();
            return true;
        }
        auto& skipped = skippedBlocks.oldest();
        // The kept samples are counted before this block is dropped, so they include it: with two
        // blocks of 512 kept, the oldest was due 1024 samples ago and the next one 512.
        renderBlock (skipped, midi, deadline, skippedBlocks.getNumSamplesKept());
        skippedBlocks.dropOldest();
    }
    return false;
}

// Without a deadline time does not run out, so outside real time the skipped blocks are all
// rendered.
bool SessionAudioProcessor::hasPassed (const timespec* deadline) noexcept
{
    if (deadline == nullptr)
        return false;
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return now.tv_sec > deadline->tv_sec || (now.tv_sec == deadline->tv_sec && now.tv_nsec >= deadline->tv_nsec);
}

// Renders one block, current or skipped; samplesBeforeNow is how late it is, and 0 for the current
// one. The buffer arrives with the input and leaves with the output, so everything that needs the
// input runs before it is cleared.
void SessionAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, const timespec* deadline,
                                         int samplesBeforeNow)
{
    if (drummingRouting != nullptr)
        drummingRouting->applyPendingMoves();
    // Before any pad renders: a pad playing on from its take is heard from the block after the take.
    sampleRecorder.handOverEndedTake();
    inputMeter.processBlock (buffer, midi);
    if (inputBpmAnalysis.load())
        liveBpmDetector.processBlock (buffer, midi);
    // Link sets the beat before the pads are started, so a pad that starts in this block takes its
    // phase from the corrected clock.
    const bool synced = followLink (samplesBeforeNow);
    applyPadStates();
    driveClock (synced);
    // followLink has already placed the beat for this block, so the beat device advances just its
    // elapsed time.
    if (synced)
        beatDevice->advanceElapsedOnly (buffer);
    else
        beatDevice->processBlock (buffer, midi);
    // The input is still in the buffer: the sample recorder takes it and leaves it as it was.
    if (! recordDrums.load())
        sampleRecorder.processBlockBeforeThePads (buffer, midi);
    if (autopilot != nullptr)
        autopilot->processBlock (buffer, midi);

    // The share covers both kinds of group: with 8 columns and 8 drumming groups, 0.25 gives 4
    // active columns and 0.5 already gives all 8.
    const auto count = (int) groups.size();
    // "Active Columns" is a share of every column, drumming groups included.
    const auto activeColumnCount = juce::jmin (count, toCount (activeColumns, count + (int) drummingGroups.size()));
    // Columns that have just left the active size are processed once more so that they can go
    // silent: from 6 to 4 columns, columns 4 and 5 still render in this block.
    const auto columnsToProcess = juce::jmax (previousActiveColumns, activeColumnCount);
    const auto soloedColumn = getParameter (soloActive) >= 0.5f ? toCount (soloColumn, count) : -1;

    // The input ends here; from now on the buffer collects the output mix.
    buffer.clear();
    handOverBudget.beginBlock();
    // Taken once a block: every column hears of a jump of the master clock before it renders.
    const bool jumped = getMasterClock().consumeJump();
    for (int i = 0; i < columnsToProcess; ++i)
        groups[(size_t) i]->setClockJumped (jumped);
    for (auto& group : drummingGroups)
        group->setClockJumped (jumped);
    renderGroups (columnsToProcess, toCount (activePadsPerColumn, rows), activeColumnCount, soloedColumn, buffer, midi, deadline);
    renderDrumming (activeColumnCount, buffer, midi);
    // Updated after the groups have rendered, because renderGroups compares with the previous
    // block's count.
    previousActiveColumns = activeColumnCount;
    // Added after the columns, so solo and the active size do not affect the preview, while master
    // gain and recording include it.
    preview.renderAdding (buffer, midi, getParameter (bypassClock) >= 0.5f);

    // The order decides what is heard where: the recorder and output meter get the signal after
    // the master gain but without the metronome, and the limiter comes last so that it covers the
    // metronome too.
    applyMasterGain (buffer);
    feedRecorder (buffer);
    if (buffer.getNumChannels() > 0)
        outputCapture.push (buffer.getReadPointer (0), buffer.getNumSamples());
    outputMeter.processBlock (buffer, midi);
    metronome.processBlock (buffer, midi);
    limit (outputLimiter, buffer);
}

} // namespace marlowfen_engine
