#include "engine/pads/RecordSampleAudioProcessor.h"

#include "engine/audio/AudioBufferReader.h"
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/SampleMemoryReadWriterFromReader.h"

#include <cmath>

namespace marlowfen_engine
{

namespace record_sample_audio_processor
{

constexpr int slotChannels = 2;

/** The samples of one take, counted so that a test can see each freed exactly once. */
struct TakeSamples : juce::AudioBuffer<float>
{
    TakeSamples (int channels, int length) : juce::AudioBuffer<float> (channels, length)
    {
        clear();
        ++RecordSampleAudioProcessor::liveTakes;
    }

    ~TakeSamples() { --RecordSampleAudioProcessor::liveTakes; }
};

/** A reader of a take that keeps its samples alive: the pad's clip and the file being written may
    both outlive the record slot. */
class TakeReader : public AudioBufferReader
{
public:
    TakeReader (std::shared_ptr<juce::AudioBuffer<float>> takeSamples, double rate)
        : AudioBufferReader (*takeSamples, rate), samples (std::move (takeSamples)) {}

private:
    std::shared_ptr<juce::AudioBuffer<float>> samples;
};

/** The length parameter of the pad for the take's beats, or -1 for lengths it has no value for. */
float lengthParameterFor (int beats) noexcept
{
    switch (beats)
    {
        case 1: return 0.5f;
        case 2: return 0.6f;
        case 4: return 0.7f;
        case 8: return 0.8f;
        case 16: return 0.9f;
        default: return -1.0f;
    }
}

} // namespace record_sample_audio_processor

namespace rsap = record_sample_audio_processor;

RecordSampleAudioProcessor::RecordSampleAudioProcessor() : OmbraAudioProcessor ("SampleRecord", 1, 2)
{
    addParameter ("Recording", 0.0f);
}

RecordSampleAudioProcessor::~RecordSampleAudioProcessor()
{
    // The pad may be gone already: nothing is given back to it. What it holds stays valid on its own.
    cancelPendingUpdate();
}

juce::int64 RecordSampleAudioProcessor::takeLengthFor (int beats, double tempo, double rate, int block) noexcept
{
    if (beats <= 0 || ! std::isfinite (tempo) || tempo <= 0.0 || ! std::isfinite (rate) || rate <= 0.0)
        return 0;

    const double seconds = juce::jmin (maxTakeSeconds, beats * 60.0 / tempo);
    auto samples = (juce::int64) std::llround (seconds * rate);

    if (block > 0)
        samples = (samples + block - 1) / block * block;

    return samples;
}

//==============================================================================
bool RecordSampleAudioProcessor::prepareRecording (PadAudioProcessor* pad, juce::OutputStream* stream, int beats, bool shouldLoop)
{
    std::unique_ptr<juce::OutputStream> ownedStream (stream);

    if (pad == nullptr)
        return false;

    auto* clock = beatClock.load();
    const double tempo = clock != nullptr ? clock->getBpm() : 0.0;
    bool hasClip = false;
    juce::int64 length = 0;
    double rate = 0.0;
    int block = 0;
    {
        const juce::ScopedLock sl (lock);
        // A take whose file is still being written may yet have to be undone.
        if (target != nullptr || writtenTarget != nullptr)
            return false;

        hasClip = pad->getSource() != nullptr;
        if (shouldLoop && hasClip && pad->getSourceBeats() > 0)
            beats = pad->getSourceBeats();

        rate = sampleRate;
        block = blockSize;
        length = takeLengthFor (beats, tempo, rate, block);
    }

    if (length <= 0 || length > std::numeric_limits<int>::max())
        return false;

    // The record buffers are allocated here, outside the lock and never on the audio thread.
    std::array<Slot, 2> fresh;
    for (auto& slot : fresh)
        makeSlot (slot, rsap::slotChannels, length, rate, block);

    std::array<Slot, 2> previous;
    const juce::ScopedLock sl (lock);
    if (target != nullptr || rate != sampleRate || block != blockSize)
        return false;

    previous = std::move (slots);
    slots = std::move (fresh);
    target = pad;
    outputStream = std::move (ownedStream);
    loop = shouldLoop;
    lengthInBeats = beats;
    bpm = tempo;
    takeLength = length;
    writePosition = passRecorded = 0;
    takeProgress.store (0.0, std::memory_order_relaxed);
    otherSlot = 0;
    currentSlot = 1;
    overdubOnExisting = hasClip && shouldLoop;
    savedSource = pad->getSource();
    savedBpm = pad->getParameterById (PadAudioProcessor::mediaBpmId) * PadAudioProcessor::maxMediaBpm;
    savedBeats = pad->getSourceBeats();
    wasRecording = swapPending = playsOn = handOverPending = false;
    return true;
}

void RecordSampleAudioProcessor::makeSlot (Slot& slot, int channels, juce::int64 length, double rate, int block)
{
    slot.samples = std::make_shared<rsap::TakeSamples> (channels, (int) length);
    auto* reader = new rsap::TakeReader (slot.samples, rate);
    slot.source = std::make_unique<ombra::MediaSource> (new ombra::ExtendedAudioFormatReader (reader, true, 1, false));
    slot.source->prepareToPlay (juce::jmax (1, block), rate);
    slot.view = slot.source.get();
}

bool RecordSampleAudioProcessor::isTakeUnderWay() const
{
    const juce::ScopedLock sl (lock);
    return target != nullptr;
}

juce::int64 RecordSampleAudioProcessor::getTakeLength() const
{
    const juce::ScopedLock sl (lock);
    return takeLength;
}

bool RecordSampleAudioProcessor::beginTake (PadAudioProcessor* pad, juce::int64 startPosition)
{
    if (pad == nullptr || pad != target || isRecording() || stopPending.load() || detachPending.load()
        || slots[0].samples == nullptr)
        return false;

    pad->setRecording (true);
    writePosition = startPosition;
    swapPending = ! overdubOnExisting;
    // An overdub's first pass records the input over the pad's own clip, which plays along from
    // the take's place in it (the pad stopped as the take was asked for).
    if (overdubOnExisting)
        startTargetAt (writePosition, false);
    setParameter (0, 1.0f, false);
    return true;
}

void RecordSampleAudioProcessor::requestStart (int gridIndex, bool ahead) noexcept
{
    startGrid.store (gridIndex);
    startAhead.store (ahead);
    startRequested.store (true);
}

bool RecordSampleAudioProcessor::startRecording (PadAudioProcessor* pad)
{
    {
        const juce::ScopedLock sl (lock);
        if (! beginTake (pad, 0))
            return false;
    }
    // Listeners are told outside the lock: the audio thread never waits for them.
    notifyParameterListeners (0);
    return true;
}

void RecordSampleAudioProcessor::stopRecording()
{
    {
        const juce::ScopedLock sl (lock);

        if (! isRecording() || target == nullptr)
            return;

        target->setRecording (false);
        playsOn = handOverPending = false;
        setParameter (0, 0.0f, false);
    }
    notifyParameterListeners (0);
}

void RecordSampleAudioProcessor::reset()
{
    std::array<Slot, 2> released;
    std::unique_ptr<ombra::MediaSource> clipToDelete;
    std::unique_ptr<juce::OutputStream> stream;
    {
        const juce::ScopedLock sl (lock);

        if (target != nullptr)
            giveBackSavedClip();

        setParameter (0, 0.0f, false);
        target = nullptr;
        savedSource = nullptr;
        stopPending.store (false);
        detachPending.store (false);
        startRequested.store (false);
        wasRecording = swapPending = playsOn = handOverPending = false;
        writePosition = passRecorded = 0;
        released = std::move (slots);
        clipToDelete = std::move (retiredSource);
        stream = std::move (outputStream);
    }
    cancelPendingUpdate();
    notifyParameterListeners (0);
    deleteHandedOver();
}

void RecordSampleAudioProcessor::giveBackSavedClip()
{
    target->setRecording (false);

    // Until the first swap the pad still holds its own clip (or none): nothing to give back.
    if (retiredSource == nullptr && target->getSource() == savedSource)
        return;

    auto previous = target->exchangeSource (std::move (retiredSource), savedBpm, savedBeats);
    takeBack (std::move (previous));
}

//==============================================================================
void RecordSampleAudioProcessor::prepareToPlay (double newRate, int maximumBlockSize)
{
    const juce::ScopedLock sl (lock);
    sampleRate = newRate;

    if (maximumBlockSize != blockSize || scratch.getNumChannels() != rsap::slotChannels)
        scratch.setSize (rsap::slotChannels, juce::jmax (1, maximumBlockSize));

    blockSize = maximumBlockSize;
    scratch.clear();
}

void RecordSampleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The message thread holds the lock only for short hand-overs; a block that meets one is
    // left out of the take and counted, rather than waited for.
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
    {
        droppedBlocks.fetch_add (1, std::memory_order_relaxed);
        return;
    }
    finishHandOver();
    if (startRequested.exchange (false) && beginTake (target, startPositionOnTheGrid (buffer.getNumSamples())))
        notifyParameterListeners (0);
    const bool recording = isRecording() && target != nullptr && buffer.getNumChannels() > 0;

    if (recording)
    {
        if (! wasRecording)
            setTargetLength();

        // A device block longer than announced is recorded in pieces the scratch buffer holds.
        const int n = buffer.getNumSamples();
        for (int from = 0; from < n && isRecording(); from += scratch.getNumSamples())
            recordChunk (buffer, from, juce::jmin (scratch.getNumSamples(), n - from));
    }
    else
    {
        if (detachPending.exchange (false))
            detach();

        if (wasRecording)
            requestStopStep();
    }

    // A take that ended in this block has asked for its stop step already.
    wasRecording = recording && isRecording();
}

void RecordSampleAudioProcessor::processBlockBeforeThePads (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    padsRenderAfter = true;
    processBlock (buffer, midi);
    padsRenderAfter = false;
}

void RecordSampleAudioProcessor::requestStopStep()
{
    stopPending.store (true);
    triggerAsyncUpdate();
}

void RecordSampleAudioProcessor::setTargetLength()
{
    const float value = rsap::lengthParameterFor (lengthInBeats);
    if (value >= 0.0f)
        target->setParameterById (PadAudioProcessor::repeatFreqId, value, true);
}

juce::int64 RecordSampleAudioProcessor::startPositionOnTheGrid (int numSamples) const noexcept
{
    auto* clock = beatClock.load();
    const int grid = startGrid.load();
    if (clock == nullptr || ! clock->isRunning() || ! juce::isPositiveAndBelow (grid, clocks::BeatClock::noQuantize)
        || takeLength <= 0)
        return 0;

    // The clock already stands at the end of the block; the grid point is ahead of the block's
    // first sample when the take was started early, else at or behind it.
    const double ms = startAhead.load() ? clock->getTimeToNextPoint (grid, 0.0) : clock->getOffsetToPreviousPoint (grid, 0.0);
    if (! std::isfinite (ms))
        return 0;
    const auto toGrid = (juce::int64) std::llround (ms * sampleRate / 1000.0) + numSamples;
    return ((-toGrid % takeLength) + takeLength) % takeLength;
}

void RecordSampleAudioProcessor::recordChunk (const juce::AudioBuffer<float>& input, int from, int count)
{
    if (swapPending)
    {
        swapPending = false;
        swapSlots();
    }

    int done = 0;
    while (done < count && isRecording())
    {
        const int c = (int) juce::jmin ((juce::int64) (count - done), takeLength - writePosition, takeLength - passRecorded);
        renderTarget (done, c);
        recordInto (input, from + done, done, c);
        writePosition += c;
        passRecorded += c;
        done += c;
        takeProgress.store ((double) passRecorded / (double) takeLength, std::memory_order_relaxed);

        // A take started ahead of its grid point reaches the point at the end of its samples.
        if (writePosition == takeLength)
            writePosition = 0;
        if (passRecorded < takeLength)
            continue;

        // The take is complete at this sample: without loop it ends, with loop the next pass begins.
        passRecorded = 0;
        if (loop)
            swapSlots();
        else
            endTake (from + done, input.getNumSamples() - (from + done));
    }
}

void RecordSampleAudioProcessor::renderTarget (int from, int count)
{
    juce::AudioBuffer<float> view (scratch.getArrayOfWritePointers(), rsap::slotChannels, from, count);
    juce::MidiBuffer noMidi;
    target->processBlock (view, noMidi);
}

void RecordSampleAudioProcessor::recordInto (const juce::AudioBuffer<float>& input, int from, int scratchFrom, int count)
{
    auto& take = *slots[(size_t) currentSlot].samples;
    const int inputChannels = input.getNumChannels();

    // A mono input is recorded on both channels of the take.
    for (int ch = 0; ch < rsap::slotChannels; ++ch)
    {
        auto* dest = take.getWritePointer (ch, (int) writePosition);
        juce::FloatVectorOperations::add (dest, scratch.getReadPointer (ch, scratchFrom),
                                          input.getReadPointer (juce::jmin (ch, inputChannels - 1), from), count);
    }
}

void RecordSampleAudioProcessor::swapSlots()
{
    std::swap (currentSlot, otherSlot);
    installInTarget (slots[(size_t) otherSlot]);
    // The pass just recorded plays while the next one records over it, each sample over itself.
    startTargetAt (writePosition, false);
}

void RecordSampleAudioProcessor::startTargetAt (juce::int64 position, bool onTheGrid)
{
    target->start (onTheGrid);
    if (position > 0)
        target->seekTo ((double) position / (double) takeLength);
}

void RecordSampleAudioProcessor::endTake (int endsAt, int restOfBlock)
{
    // The pass being recorded is the finished take: the stop step finds it complete.
    passRecorded = takeLength;
    playsOn = target->getPlayMode() == PadAudioProcessor::loopMode;
    if (playsOn)
        playOnFromTake (endsAt, restOfBlock);
    else
        target->setRecording (false);
    setParameter (0, 0.0f, true);
    requestStopStep();
}

void RecordSampleAudioProcessor::playOnFromTake (int endsAt, int restOfBlock)
{
    // The take is the pad's clip from here on; its playback goes on where the input it recorded
    // would be next, in time with it: a take on the grid goes round on the grid. It counts as a
    // start on the grid: the pad's next press waits for its grid point, however soon after the take
    // is detached its first block renders.
    installInTarget (slots[(size_t) currentSlot]);

    // A pad that renders this block after the recorder is heard from the sample after the take's last.
    if (padsRenderAfter && restOfBlock > 0)
    {
        startTargetAt (writePosition, true);
        target->startPartwayIntoNextBlock (endsAt);
        target->setRecording (false);
        return;
    }

    // Otherwise it renders from the next block's first sample, the rest of this block later than
    // the take's end, and is still left out of this block's mix.
    startTargetAt ((writePosition + restOfBlock) % takeLength, true);
    handOverPending = true;
}

void RecordSampleAudioProcessor::handOverEndedTake() noexcept
{
    const juce::ScopedTryLock sl (lock);
    // Left for the next block, or for processBlock, when the message thread holds the lock.
    if (sl.isLocked())
        finishHandOver();
}

void RecordSampleAudioProcessor::finishHandOver()
{
    if (std::exchange (handOverPending, false) && target != nullptr)
        target->setRecording (false);
}

void RecordSampleAudioProcessor::detach()
{
    if (target == nullptr)
        return;

    // The passes played free of the grid, as the take ran. The clip the pad keeps plays on the grid
    // again: a clip pad whose last start was free would take its next press at once, unquantised.
    target->forgetFreeStart();

    if (std::exchange (writeFailed, false))
    {
        giveBackSavedClip();
        target->stop (true);
    }
    else
    {
        // A take that plays on is in the pad already, and plays unless the performer stopped it since.
        installInTarget (slots[(size_t) currentSlot]);
        if (! playsOn)
            target->stop (true);
        if (keepClipUntilWritten)
        {
            clipBeforeTake = std::move (retiredSource);
            installedTake = slots[(size_t) currentSlot].view;
            writtenTarget = target;
            clipBeforeBpm = savedBpm;
            clipBeforeBeats = savedBeats;
        }
    }

    keepClipUntilWritten = false;
    target = nullptr;
    handOver (std::move (retiredSource));
    triggerAsyncUpdate();
}

void RecordSampleAudioProcessor::installInTarget (Slot& slot)
{
    if (slot.source == nullptr)
        return;

    takeBack (target->exchangeSource (std::move (slot.source), bpm, lengthInBeats));
}

void RecordSampleAudioProcessor::takeBack (std::unique_ptr<ombra::MediaSource> previous)
{
    if (previous == nullptr)
        return;

    for (auto& slot : slots)
        if (slot.view == previous.get())
        {
            slot.source = std::move (previous);
            return;
        }

    // The pad's own clip is kept until the take is final; anything else goes.
    if (previous.get() == savedSource && retiredSource == nullptr)
        retiredSource = std::move (previous);
    else
        handOver (std::move (previous));
}

void RecordSampleAudioProcessor::handOver (std::unique_ptr<ombra::MediaSource> source)
{
    if (source == nullptr)
        return;

    for (auto& place : toDelete)
        if (place == nullptr)
        {
            place = std::move (source);
            triggerAsyncUpdate();
            return;
        }

    jassertfalse;   // more clips than a take can replace: keep it rather than free it here
    source.release();
}

//==============================================================================
void RecordSampleAudioProcessor::handleAsyncUpdate()
{
    if (stopPending.exchange (false))
    {
        completeTake();
        writeTake();
        detachPending.store (true);
    }

    deleteHandedOver();

    // Once the take is the pad's, the record slots are freed; the pad's clip keeps its own samples.
    std::array<Slot, 2> released;
    bool report = false;
    {
        const juce::ScopedLock sl (lock);
        if (target == nullptr && ! detachPending.load())
        {
            released = std::move (slots);
            savedSource = nullptr;
            report = writeReportPending;
        }
    }

    if (report)
        reportWrite();
}

void RecordSampleAudioProcessor::deleteHandedOver()
{
    std::array<std::unique_ptr<ombra::MediaSource>, 4> deleting;
    {
        const juce::ScopedLock sl (lock);
        deleting = std::move (toDelete);
    }
}

void RecordSampleAudioProcessor::completeTake()
{
    // The audio thread leaves a stopped take alone until it is detached: the copy runs outside the lock.
    std::shared_ptr<juce::AudioBuffer<float>> take, previousPass;
    ombra::ExtendedAudioFormatReader* padClip = nullptr;
    int from = 0, count = 0;
    {
        const juce::ScopedLock sl (lock);
        take = slots[(size_t) currentSlot].samples;
        previousPass = slots[(size_t) otherSlot].samples;
        from = (int) writePosition;
        count = (int) (takeLength - passRecorded);
        // During the first pass of an overdub the pad still plays its own clip: the rest comes from it.
        if (savedSource != nullptr && retiredSource == nullptr)
            padClip = savedSource->getReader();
    }

    if (take == nullptr || count <= 0)
        return;

    // What is left runs from the write position to where the pass began, across the take's end
    // for a take started ahead of its grid point.
    const int length = take->getNumSamples();
    const int beforeTheEnd = juce::jmin (count, length - from);
    completeFrom (*take, padClip, previousPass.get(), from, beforeTheEnd);
    completeFrom (*take, padClip, previousPass.get(), 0, count - beforeTheEnd);
}

void RecordSampleAudioProcessor::completeFrom (juce::AudioBuffer<float>& take, ombra::ExtendedAudioFormatReader* padClip,
                                               const juce::AudioBuffer<float>* previousPass, int from, int count)
{
    if (count <= 0)
        return;

    if (padClip != nullptr)
    {
        padClip->read (&take, from, count, from, true, true);
        return;
    }

    if (previousPass != nullptr)
        for (int ch = 0; ch < take.getNumChannels(); ++ch)
            take.copyFrom (ch, from, *previousPass, ch, from, count);
}

void RecordSampleAudioProcessor::writeTake()
{
    std::shared_ptr<juce::AudioBuffer<float>> take;
    std::unique_ptr<juce::OutputStream> stream;
    double rate = 0.0;
    {
        const juce::ScopedLock sl (lock);
        take = slots[(size_t) currentSlot].samples;
        stream = std::move (outputStream);
        rate = sampleRate;
    }

    if (stream == nullptr || take == nullptr)
        return;

    {
        const juce::ScopedLock sl (lock);
        keepClipUntilWritten = true;
    }

    // Writers whose callback has run are dropped here, never from inside their own callback.
    std::erase_if (writers, [] (const auto& entry) { return entry.second; });

    auto writer = std::make_unique<ombra::SampleMemoryReadWriterFromReader> (new rsap::TakeReader (take, rate),
                                                                             0, take->getNumSamples(), rate);
    auto done = [this] (ombra::SampleMemoryReadWriter& finished, const juce::String& status)
    {
        for (auto& entry : writers)
            if (entry.first.get() == &finished)
                entry.second = true;

        {
            // Written before the take reached the pad: the report waits until it has.
            const juce::ScopedLock sl (lock);
            writtenStatus = status;
            writeReportPending = true;
            if (target != nullptr)
                return;
        }
        reportWrite();
    };

    if (! writer->startWriting (stream.get(), "wav", rate, take->getNumChannels(), 16, done))
    {
        takeNotWritten();
        if (onTakeWritten)
            onTakeWritten ("The take could not be written.");
        return;
    }

    stream.release();
    writers.emplace_back (std::move (writer), false);
}

void RecordSampleAudioProcessor::reportWrite()
{
    juce::String status;
    {
        const juce::ScopedLock sl (lock);
        status = writtenStatus;
        writeReportPending = false;
    }

    if (status.isNotEmpty())
        takeNotWritten();
    else
        forgetClipBeforeTake();

    if (onTakeWritten)
        onTakeWritten (status);
}

void RecordSampleAudioProcessor::takeNotWritten()
{
    std::unique_ptr<ombra::MediaSource> failedTake;
    {
        const juce::ScopedLock sl (lock);
        if (target != nullptr)
        {
            // Not detached yet: the next block gives the pad its clip back instead of the take.
            writeFailed = true;
            keepClipUntilWritten = false;
            return;
        }

        // A clip the pad took since the take is the performer's: it stays.
        if (writtenTarget != nullptr && writtenTarget->getSource() == installedTake)
            failedTake = writtenTarget->exchangeSource (std::move (clipBeforeTake), clipBeforeBpm, clipBeforeBeats);
    }
    forgetClipBeforeTake();
}

void RecordSampleAudioProcessor::forgetClipBeforeTake()
{
    std::unique_ptr<ombra::MediaSource> clip;
    const juce::ScopedLock sl (lock);
    clip = std::move (clipBeforeTake);
    writtenTarget = nullptr;
    installedTake = nullptr;
}

} // namespace marlowfen_engine
