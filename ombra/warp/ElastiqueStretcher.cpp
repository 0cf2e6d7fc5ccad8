#include "ombra/warp/ElastiqueStretcher.h"

#include "ombra/DeviceLockedPrepare.h"
#include "ombra/warp/StretchKitMaker.h"
#include "ombra/warp/StretcherPrimingThread.h"

#include <cmath>
#include <utility>

namespace ombra
{

namespace elastique_stretcher
{

constexpr float minStretchPitch = 0.1f, maxStretchPitch = 10.0f;
constexpr float minTempo = 0.1f, maxTempo = 4.0f;

const double semitoneRatio = std::pow (2.0, 1.0 / 12.0);

/** A tempo of 0, below 0 or not a number would give the kit an infinite or undefined stretch. */
float limitTempo (float x) noexcept { return std::isnan (x) ? 1.0f : juce::jlimit (minTempo, maxTempo, x); }

/** The pitch brought inside the stretcher's range at this stretch (1 / tempo). */
float limitPitch (float x, float inverseTempo) noexcept
{
    return inverseTempo * x < minStretchPitch ? minStretchPitch / inverseTempo
         : inverseTempo * x > maxStretchPitch ? maxStretchPitch / inverseTempo
                                              : x;
}

int kitBlockLength (int blockSize) noexcept { return std::max (std::min (blockSize, 1024) / 4, 1); }

/** Stretchers made one after the other, as a session's pads are, take turns at keeping their hops
    apart (see TimeStretchKit::setTurn). */
int nextTurn() noexcept
{
    static std::atomic<int> made { 0 };
    return made.fetch_add (1, std::memory_order_relaxed) % TimeStretchKit::numTurns;
}

} // namespace elastique_stretcher

using namespace elastique_stretcher;

ElastiqueStretcher::ElastiqueStretcher (int channelCount)
    : primer (StretcherPrimingThread::getInstance()), turn (nextTurn()), channels (juce::jlimit (1, 2, channelCount))
{
}

ElastiqueStretcher::~ElastiqueStretcher()
{
    // The priming thread may ask the StretchKitMaker for kits, and the maker hands the stretcher back
    // to the priming thread once they are in: neither does, once both have let go of it.
    closing = true;
    primer->remove (this);
    StretchKitMaker::get().remove (*this);
    primer->remove (this);
}

void ElastiqueStretcher::prepare (double rate, int blockSize)
{
    const int length = kitBlockLength (blockSize);
    const bool deviceWaits = DeviceLockedPrepare::isActive();
    const std::lock_guard<std::mutex> preparing (prepareLock);

    {
        // The audio thread swaps the instance for its spare under the lock when a pad restarts.
        const juce::ScopedLock hold (lock);
        // Kits on their way will do only for a prepare that would wait for them anyway.
        const bool kitsThere = instance != nullptr || (awaitingKits && deviceWaits) || ! inUse || ! wanted;
        if (kitsThere && length == framesPerCall && rate == sampleRate)
            return;
    }

    // From here on the priming thread keeps off the spare.
    primer->remove (this);
    const bool kitsToCome = inUse && wanted;
    auto givenUp = resize (rate, length, kitsToCome);

    if (kitsToCome)
        provideKits (rate, length, std::move (givenUp));
    else if (inUse)
        primer->add (this);
}

void ElastiqueStretcher::setInUse (bool use)
{
    const std::lock_guard<std::mutex> preparing (prepareLock);
    const bool was = inUse.exchange (use);
    // Kits wanted since are made now, as a change of use makes them.
    const bool kitsMissing = use && wanted && spareState.load() == noSpare && ! awaitingKits;
    if ((was == use && ! kitsMissing) || framesPerCall == 0)
        return;

    // Unprepared, the next prepare makes the kits or leaves them out.
    primer->remove (this);
    const bool kitsToCome = use && wanted;
    auto givenUp = resize (sampleRate, framesPerCall, kitsToCome);
    if (kitsToCome)
        provideKits (sampleRate, framesPerCall, std::move (givenUp));
    else if (use)
        // It watches for the kits to be wanted.
        primer->add (this);
}

void ElastiqueStretcher::provideKits (double rate, int length, std::vector<std::unique_ptr<TimeStretchKit>> givenUp)
{
    if (DeviceLockedPrepare::isActive())
    {
        StretchKitMaker::get().request (*this, std::move (givenUp));
        return;
    }

    givenUp.clear();
    installKits (makeKit (rate, length), makeKit (rate, length), rate, length);
}

std::unique_ptr<TimeStretchKit> ElastiqueStretcher::makeKit (double rate, int length) const
{
    auto kit = std::make_unique<TimeStretchKit> (length, channels, (float) rate, kitMode, kitsShiftPitch.load());
    // A start that waited for its spare comes late, which its owner makes up for with a faster tempo.
    kit->keepPrimingAtAnyStretch();
    // No start costs the audio thread more than a few hops in a block.
    kit->spreadUnforeseenStarts();
    return kit;
}

std::vector<std::unique_ptr<TimeStretchKit>> ElastiqueStretcher::resize (double rate, int length, bool kitsToCome)
{
    // The sizes come without a kit, so the blocks can be sized before the kits are there.
    std::vector<float> discard ((size_t) TimeStretchKit::maxOutputFramesFor (length), 0.0f);
    const int largestInput = TimeStretchKit::largestFramesNeededFor (length, channels, (float) rate);

    std::vector<std::unique_ptr<TimeStretchKit>> givenUp;
    givenUp.reserve (2);
    {
        const juce::ScopedLock hold (lock);
        framesPerCall = length;
        sampleRate = rate;
        std::swap (discardChannel, discard);
        maxInputFrames = largestInput;
        maxOutputFrames = (int) discardChannel.size();
        givenUp.push_back (std::move (instance));
        givenUp.push_back (std::move (spare));
        spareState = noSpare;
        awaitingKits = kitsToCome;
        touched = false;
        consumed = 0;
    }
    // The kits given up and the old buffer are deleted outside the lock.
    return givenUp;
}

void ElastiqueStretcher::makeRequestedKits()
{
    double rate = 0.0;
    int length = 0;
    bool asked = false;
    {
        const juce::ScopedLock hold (lock);
        asked = awaitingKits;
        rate = sampleRate;
        length = framesPerCall;
    }
    if (! asked)
    {
        giveUpUnwantedKits();
        return;
    }

    auto kit = makeKit (rate, length);
    auto spareKit = makeKit (rate, length);
    const std::lock_guard<std::mutex> preparing (prepareLock);
    // Kits that shift pitch may replace kits in play: the priming thread keeps off the spare meanwhile.
    primer->remove (this);
    installKits (std::move (kit), std::move (spareKit), rate, length);
}

void ElastiqueStretcher::giveUpUnwantedKits()
{
    std::vector<std::unique_ptr<TimeStretchKit>> givenUp;
    const std::lock_guard<std::mutex> preparing (prepareLock);
    // Wanted again meanwhile, or already given up by a prepare.
    if (wanted || awaitingKits || spareState.load() == noSpare || framesPerCall == 0)
        return;

    primer->remove (this);
    givenUp = resize (sampleRate, framesPerCall, false);
    if (inUse)
        primer->add (this);
}

void ElastiqueStretcher::installKits (std::unique_ptr<TimeStretchKit> kit, std::unique_ptr<TimeStretchKit> spareKit, double rate, int length)
{
    kit->setTurn (turn);
    spareKit->setTurn (turn);
    bool installed = false;
    {
        const juce::ScopedLock hold (lock);
        // A later prepare asked for other kits, or made its own already.
        if (awaitingKits && rate == sampleRate && length == framesPerCall)
        {
            applyParameters (kit.get());
            std::swap (instance, kit);
            std::swap (spare, spareKit);
            restartsBefore = instance->getRestarts();
            spareState = spareReady;
            awaitingKits = false;
            touched = false;
            consumed = 0;
            installed = true;
        }
    }
    if (installed)
        expectStartAgain();
    // The priming thread, kept off the stretcher while these were made, goes on watching what it
    // wants while it is in use.
    if (installed || inUse)
        primer->add (this);
}

void ElastiqueStretcher::expectStartAgain()
{
    const std::lock_guard<std::mutex> hold (expectedLock);
    if (! expected.input[0].empty())
        expecting.store (true, std::memory_order_release);
}

void ElastiqueStretcher::applyParameters (TimeStretchKit* kit)
{
    if (kit == nullptr)
        kit = instance.get();
    if (kit == nullptr)
        return;

    appliedPitch = kit->shiftsPitch() ? pitch : 1.0f;
    appliedTempo = tempo;
    kit->setStretchAndPitch (inverseTempo, appliedPitch);
    framesQueried = false;
}

int ElastiqueStretcher::getInputFramesNeeded (int outputFrames)
{
    // Only a block that holds the lock may touch the instance: prepare may be replacing it.
    if (! locked || instance == nullptr)
        return 0;

    if (resetPending)
        resetInstance();
    if (resetPending)
        return 0;

    if (dirty)
    {
        applyParameters();
        dirty = false;
    }

    framesQueried = true;
    return instance->getFramesNeeded (outputFrames);
}

void ElastiqueStretcher::fillPointers (const juce::AudioSourceChannelInfo& info, float** pointers, bool isOutput)
{
    for (int c = 0; c < channels; ++c)
        pointers[c] = c < info.buffer->getNumChannels() ? info.buffer->getWritePointer (c, info.startSample)
                    : isOutput                          ? discardChannel.data()
                                                        : pointers[0];
}

void ElastiqueStretcher::process (const juce::AudioSourceChannelInfo& input, const juce::AudioSourceChannelInfo& output)
{
    if (locked && instance != nullptr && ! resetPending && input.buffer->getNumChannels() > 0
        && output.buffer->getNumChannels() > 0 && output.numSamples <= maxOutputFrames)
    {
        float* inputPointers[2] {};
        float* outputPointers[2] {};
        fillPointers (input, inputPointers, false);
        fillPointers (output, outputPointers, true);
        framesQueried = false;
        const int status = instance->process (inputPointers, input.numSamples, outputPointers);
        touched = true;
        if (instance->hasRecordedAStart())
            handStartToSpare();

        if (status == 0)
        {
            for (int c = channels; c < output.buffer->getNumChannels(); ++c)
                output.buffer->clear (c, output.startSample, output.numSamples);
            return;
        }
    }

    output.clearActiveBufferRegion();
}

void ElastiqueStretcher::noteReset (Reset kind) noexcept
{
    // A jump in play and a start in one block sound at once: there was sound before them.
    resetInPlay = (resetPending && resetInPlay) || kind == Reset::inPlay;
    if (kind == Reset::inPlay)
        jumpsInPlay.fetch_add (1, std::memory_order_relaxed);
}

void ElastiqueStretcher::reset (Reset kind)
{
    const juce::ScopedTryLock hold (lock);
    noteReset (kind);

    if (hold.isLocked())
        resetInstance();
    else
        resetPending = true;
}

bool ElastiqueStretcher::resetIfReady (Reset kind)
{
    const juce::ScopedTryLock hold (lock);
    // Without the lock prepare may be exchanging the instance, and a block could not stretch anyway.
    const bool spareClaimed = hold.isLocked() && instance != nullptr && claimSpare();
    if (! spareClaimed && (! hold.isLocked() || instance == nullptr || touched))
    {
        if (! std::exchange (puttingOff, true))
            resetsPutOff.fetch_add (1, std::memory_order_relaxed);
        blocksPutOff.fetch_add (1, std::memory_order_relaxed);
        return false;
    }

    puttingOff = false;
    noteReset (kind);
    // A reset still waiting from before is served by this one.
    waitingForSpare = resetPending = false;
    restartInstance (spareClaimed);
    return true;
}

void ElastiqueStretcher::resetInstance()
{
    const bool waited = std::exchange (waitingForSpare, false);
    resetPending = false;

    if (instance == nullptr)
        return;

    // An instance that has processed nothing since its reset is as good as a reset one, but not as a
    // primed one: a spare primed for an expected start takes its place all the same.
    const bool spareClaimed = claimSpare();
    if (! spareClaimed && touched)
    {
        // The priming thread is still readying the spare: the next blocks try again.
        if (! waited)
            spareWaits.fetch_add (1, std::memory_order_relaxed);
        waitingForSpare = resetPending = true;
        return;
    }
    restartInstance (spareClaimed);
}

void ElastiqueStretcher::restartInstance (bool spareClaimed)
{
    if (spareClaimed)
    {
        // An instance primed for the start to come stays, before one primed for those after it.
        const bool swapping = touched || (spare->isPrimed() && ! instance->isPrimed());
        if (swapping)
        {
            std::swap (instance, spare);
            restartsBefore = instance->getRestarts();
        }
        spareState.store (swapping ? spareStale : spareReady, std::memory_order_release);
    }
    touched = false;
    instance->playNextStartWhole (resetInPlay);
    resetInPlay = false;

    // The parameters go in with the block's own, which may not have come yet: a primed kit given the
    // last block's tempo would give up its priming.
    dirty = true;
    // The kit's position is a running count: what was consumed before the reset is dropped,
    // and counting starts again from here.
    blockStartPosition = instance->getPosition();
    consumed = 0;
    framesQueried = false;
}

void ElastiqueStretcher::handStartToSpare()
{
    // A pad is mostly started again from where it was started last: the spare, once primed with this
    // start, spares the next one the stretcher's start delay. A spare that is not ready is the
    // instance given up at this start, which holds the start before and gets this one next time.
    if (! claimSpare())
        return;

    // A start that was not expected stands for the next one from now on.
    expectedStands.store (false, std::memory_order_relaxed);
    spare->takeLastStartOf (*instance);
    spareState.store (spareStale, std::memory_order_release);
}

bool ElastiqueStretcher::claimSpare() noexcept
{
    int ready = spareReady;
    return spareState.compare_exchange_strong (ready, spareInUse, std::memory_order_acquire, std::memory_order_relaxed);
}

void ElastiqueStretcher::ExpectedInput::take (const juce::AudioBuffer<float>& from, int channels)
{
    const int last = std::max (from.getNumChannels() - 1, 0);
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = from.getNumChannels() > 0 ? from.getReadPointer (std::min (c, last)) : nullptr;
        input[(size_t) c].assign (samples, samples + (samples != nullptr ? from.getNumSamples() : 0));
    }
}

void ElastiqueStretcher::ExpectedInput::giveTo (TimeStretchKit& kit, int channels, float stretch, float startPitch) const noexcept
{
    const float* pointers[2] { input[0].data(), input[(size_t) (channels - 1)].data() };
    kit.recordStart (pointers, (int) input[0].size(), stretch, startPitch);
}

void ElastiqueStretcher::expectStarts (const juce::AudioBuffer<float>& input, float startTempo, float startPitch)
{
    const float inverse = 1.0f / limitTempo (startTempo);
    const std::lock_guard<std::mutex> hold (expectedLock);
    expected.take (input, channels);
    expectedStretch = inverse;
    expectedPitch = limitPitch (std::isnan (startPitch) ? 1.0f : startPitch, inverse);
    expecting.store (true, std::memory_order_release);
}

void ElastiqueStretcher::askForKitsAsWanted (bool pitchAsked)
{
    // The kits in play go on at unity pitch until kits that shift pitch are in.
    if (closing.load())
        return;
    const bool inPlay = wantedInPlay.load (std::memory_order_relaxed);
    // Kits on their way may have been begun at unity pitch: the pitch is asked for again once they are in.
    if (awaitingKits.load())
    {
        if (pitchAsked)
        {
            kitsShiftPitch = true;
            pitchKitsWanted.store (true, std::memory_order_relaxed);
        }
        // Asked for while the owner was stopped, they go before the kits of stopped owners once it plays.
        if (inPlay)
            StretchKitMaker::get().hurry (*this);
        return;
    }

    const bool held = spareState.load() != noSpare;
    if (wanted.load (std::memory_order_relaxed) && inUse.load())
    {
        unwantedSinceMs = 0;
        if (held && ! pitchAsked)
            return;
        // Marked before the method changes: kits that shift pitch are not taken for in place meanwhile.
        awaitingKits = true;
        if (pitchAsked)
            kitsShiftPitch = true;
        StretchKitMaker::get().request (*this, {}, inPlay);
        return;
    }

    // Kits made from now on shift pitch.
    if (pitchAsked)
        kitsShiftPitch = true;
    if (! held)
        return;
    // 0 stands for "still wanted": a count of 0 is taken as 1.
    const auto now = std::max<juce::uint32> (juce::Time::getMillisecondCounter(), 1);
    if (unwantedSinceMs == 0)
        unwantedSinceMs = now;
    if (now - unwantedSinceMs < kitsKeptMs)
        return;
    unwantedSinceMs = 0;
    StretchKitMaker::get().request (*this, {});
}

void ElastiqueStretcher::primeSpare()
{
    askForKitsAsWanted (pitchKitsWanted.exchange (false, std::memory_order_relaxed));

    // A start expected from a place replaces whatever a ready spare was primed with.
    if (expecting.load (std::memory_order_acquire))
    {
        int ready = spareReady;
        spareState.compare_exchange_strong (ready, spareStale, std::memory_order_acquire, std::memory_order_relaxed);
    }

    if (spareState.load (std::memory_order_acquire) != spareStale)
        return;

    if (! giveExpectedStartToSpare())
        return;
    if (! spare->primeWithLastStart())
        resetKit (*spare, spare->getPitch());
    spareState.store (spareReady, std::memory_order_release);
}

bool ElastiqueStretcher::giveExpectedStartToSpare()
{
    // Waiting here would hold up every stretcher's priming and their removal (see the lock order).
    const std::unique_lock<std::mutex> hold (expectedLock, std::try_to_lock);
    if (! hold.owns_lock())
        return false;

    // The instance in play becomes the spare at the first start, and is primed for the next.
    if (expecting.exchange (false, std::memory_order_acq_rel))
        expectedStands.store (true, std::memory_order_relaxed);
    if (expectedStands.load (std::memory_order_relaxed))
        expected.giveTo (*spare, channels, expectedStretch, expectedPitch);
    return true;
}

void ElastiqueStretcher::resetKit (TimeStretchKit& kit, float pitchInUse)
{
    // The start pad goes through at unity stretch and at the pitch the kit was last used with,
    // which is most likely the one it plays at next: the kit keeps its way of shifting pitch, and
    // the delay dropped is the one of that pitch. The parameters come with the next block.
    kit.setStretchAndPitch (1.0f, pitchInUse);
    kit.reset();
}

void ElastiqueStretcher::setTempo (float x)
{
    x = limitTempo (x);

    if (1.0f / x != inverseTempo)
    {
        inverseTempo = 1.0f / x;
        dirty = true;
    }

    if (limitPitch (pitch, inverseTempo) != pitch)
    {
        pitch = limitPitch (pitch, inverseTempo);
        dirty = true;
    }

    tempo = 1.0f / inverseTempo;
}

bool ElastiqueStretcher::setPitch (float x)
{
    if (std::isnan (x))
        return false;

    x = limitPitch (x, inverseTempo);

    if (x == pitch)
        return false;

    if (x != 1.0f && ! kitsShiftPitch.load (std::memory_order_relaxed))
        pitchKitsWanted.store (true, std::memory_order_relaxed);

    pitch = x;
    dirty = true;
    return true;
}

bool ElastiqueStretcher::setPitchSemitones (int semitones)
{
    const double ratio = semitones > 0 ? std::pow (semitoneRatio, semitones)
                       : semitones < 0 ? 1.0 / std::pow (semitoneRatio, -semitones) : 1.0;
    return setPitch ((float) ratio);
}

void ElastiqueStretcher::beginBlock()
{
    locked = lock.tryEnter();
    if (! locked)
        outputBeforeNewTempo = 0.0;
    if (locked && instance != nullptr)
        blockStartPosition = instance->getPosition();
}

void ElastiqueStretcher::endBlock()
{
    if (! locked)
        return;

    if (instance != nullptr)
    {
        const auto moved = instance->getPosition() - blockStartPosition;
        if (moved >= 0)
            consumed.fetch_add ((int) moved, std::memory_order_relaxed);
        // A reset comes inside the block or just before it, between blocks.
        if (instance->getRestarts() != restartsBefore)
            resetsInPlay.fetch_add (1, std::memory_order_relaxed);
        restartsBefore = instance->getRestarts();
    }
    if (waitingForSpare)
        blocksWaitedForSpare.fetch_add (1, std::memory_order_relaxed);
    outputBeforeNewTempo = instance != nullptr ? instance->getOutputBeforeNewStretch() : 0.0;

    locked = false;
    lock.exit();
}

int ElastiqueStretcher::takeConsumedFrames() noexcept
{
    return consumed.exchange (0, std::memory_order_relaxed);
}

bool ElastiqueStretcher::isWithinStretchLimits (float pitch, float tempo) noexcept
{
    return tempo >= minTempo && tempo <= maxTempo && pitch >= 0.25f
        && pitch / tempo >= minStretchPitch && pitch / tempo <= maxStretchPitch;
}

} // namespace ombra
