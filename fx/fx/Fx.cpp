/*
 * Runs an effect's block cycle and routes its controls. Activation requests wait in pendingState
 * until process() takes them at the start of a block; state itself is written only there, so a
 * unit sees one steady state for the whole block. Tweak indices below the static count go to the
 * subclass and the rest to the time tweaks, after a time parameter's knob has been redirected to
 * its division. Changed beat times trigger a recompute of the time tweaks. Scratch is looked up
 * per thread, falling back to the shared buffer.
 */
#include "fx/fx/Fx.h"

#include "fx/audio/ChannelsBuffer.h"

#include <cmath>

namespace fx
{

namespace fx_base
{
constexpr double fullTable[] = { 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 3, 4, 5, 6, 7, 8, 16 };
constexpr double reducedTable[] = { 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 4, 8, 16 };
// Lies outside the State values, so a request already taken cannot be mistaken for a new one.
constexpr int requestTaken = -1;
constexpr int scratchChannels = 4;

audio::ChannelsBuffer scratch;
// A thread that renders beside the audio thread has its own, set by ScopedThreadScratch.
thread_local audio::ChannelsBuffer* threadScratch = nullptr;

audio::ChannelsBuffer& currentScratch() noexcept
{
    return threadScratch != nullptr ? *threadScratch : scratch;
}
} // namespace fx_base

Fx::Fx (const juce::String& effectName, std::unique_ptr<ParametersWrapper> parametersWrapper)
    : name (effectName), wrapper (std::move (parametersWrapper))
{
    if (wrapper != nullptr && wrapper->hasTimeParameters())
        timeTweaks = std::make_unique<TimeTweaks> (*this, *wrapper);
}

Fx::~Fx()
{
    // The time tweaks and the poller refer to the wrapper and to this effect: they go first.
    poller.reset();
    timeTweaks.reset();
}

void Fx::addPolledTweak (int index, double periodMs)
{
    if (poller == nullptr)
        poller = std::make_unique<AsyncTweakPoller> (*this);
    poller->addPolledTweak (index, periodMs);
}

void Fx::prepare (const audio::PrepareSettings& settings)
{
    prepareUnit (settings);
    if (poller != nullptr)
        poller->prepare (settings);
}

void Fx::release()
{
    // Reverse of prepare(): the poller stops before the unit it belongs to.
    if (poller != nullptr)
        poller->release();
    releaseUnit();
}

void Fx::updateTimeTweaks (bool continuous)
{
    if (timeTweaks != nullptr)
        timeTweaks->recompute (continuous);
}

void Fx::setBeatLength (double beats)
{
    if (timeTweaks == nullptr)
        return;
    timeTweaks->setHostDivision (beats);
    // setBeatTime() here never stores 0 or below, but an override of getBeatTime() may return such
    // a value; the division is then kept without a recompute.
    if (getBeatTime (true) > 0.0)
        timeTweaks->recompute (true);
}

double Fx::getBeatLength() const
{
    return timeTweaks != nullptr ? timeTweaks->getHostDivision() : -1.0;
}

int Fx::getNumTweaks() const
{
    return getNumStaticTweaks() + (timeTweaks != nullptr ? timeTweaks->getNumTweaks() : 0);
}

const TweakInfo& Fx::getTweakInfo (int index) const
{
    // The index is not mapped here, unlike in getTweak() and setTweak(): a time parameter's knob
    // keeps its own info while its value is that of the division.
    if (index < getNumStaticTweaks())
        return getStaticTweakInfo (index);
    return timeTweaks != nullptr ? timeTweaks->getTweakInfo (index) : getInvalidInfo();
}

const Tweak& Fx::getTweak (int index) const
{
    const auto mapped = mapTweakIndex (index);
    // Both -1 and 0 count as "no division", and the index is then used as it came.
    const auto j = mapped > 0 ? mapped : index;
    if (j < getNumStaticTweaks())
        return getStaticTweak (j);
    return timeTweaks != nullptr ? timeTweaks->getTweak (j) : getInvalidTweak();
}

juce::String Fx::getTweakText (int index, int valueIndex) const
{
    const auto mapped = mapTweakIndex (index);
    const auto j = mapped > 0 ? mapped : index;
    if (j < getNumStaticTweaks())
        return getStaticTweakText (j, valueIndex);
    return timeTweaks != nullptr ? timeTweaks->getTweakText (j, valueIndex) : juce::String();
}

void Fx::setActivation (int mode)
{
    if (mode == 0)
        pendingState.store (stopping);
    else if (mode == 2)
        pendingState.store (starting);
    // Called at once on the caller's thread, which may be before the block that takes the request.
    activationChanged (mode);
}

void Fx::requestStop() noexcept
{
    const auto current = state.load (std::memory_order_relaxed);
    if (current != starting && current != running)
        return;
    pendingState.store (stopping);
    stopRequested.store (true);
}

void Fx::cancelStopRequest() noexcept
{
    // The exchange clears the flag, so a second call does nothing, and a stop asked through
    // setActivation() alone is not turned back.
    if (! stopRequested.exchange (false))
        return;
    // A stop not yet taken is withdrawn, so the effect runs on without a fresh start; one the
    // audio thread took already becomes a switch-on.
    auto pending = (int) stopping;
    // On failure the exchange writes the value it found into pending. Stopping is replaced, so the
    // next block sees no request; requestTaken means the stop is already under way, so a start is
    // queued; a newer starting is left alone.
    if (! pendingState.compare_exchange_strong (pending, fx_base::requestTaken) && pending == fx_base::requestTaken)
        pendingState.store (starting);
}

void Fx::process (audio::ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    // Taking and clearing in one atomic step means a request stored from here on waits for the
    // next block instead of being lost.
    const auto request = pendingState.exchange (fx_base::requestTaken);
    if (request == starting)
        stopRequested.store (false);
    if (request == starting || request == stopping)
        state.store (request, std::memory_order_relaxed);
    // The unit sees starting or stopping for one block per request: after mode 2 the next block
    // runs as starting and the one after it as running.
    processUnit (buffer);
    if (poller != nullptr)
        poller->process (buffer);
    const auto current = state.load (std::memory_order_relaxed);
    if (current == starting)
        state.store (running, std::memory_order_relaxed);
    else if (current == stopping)
        state.store (off, std::memory_order_relaxed);
}

void Fx::setBeatTime (double ms, bool continuous)
{
    // Written as a negation so that NaN falls back to 500 too.
    if (! (ms > 0.0))
        ms = 500.0;
    if (continuous)
    {
        // Compared with the last stored value, so slow drift still adds up: from 500, a step to
        // 500.0006 is ignored and the next to 500.0012 is stored.
        if (std::abs (ms - continuousBeatTimeMs.load()) > 0.001)
        {
            continuousBeatTimeMs.store (ms);
            updateTimeTweaks (true);
        }
        return;
    }
    // Stored before the main recompute, so whatever reads either beat time during it gets the new
    // value.
    continuousBeatTimeMs.store (ms);
    if (std::abs (ms - beatTimeMs.load()) > 0.001)
    {
        beatTimeMs.store (ms);
        updateTimeTweaks (false);
    }
}

double Fx::getBeatTime (bool continuous) const
{
    return continuous ? continuousBeatTimeMs.load() : beatTimeMs.load();
}

double Fx::beatLengthPosition (double beats, bool reducedTable) noexcept
{
    const auto* table = reducedTable ? fx_base::reducedTable : fx_base::fullTable;
    const auto steps = reducedTable ? (int) std::size (fx_base::reducedTable) : (int) std::size (fx_base::fullTable);
    // A length of 1/4 is step 3 of the full table, giving 3/14, and step 2 of the reduced one,
    // giving 2/9. The closest entries are 1/32 apart, so the 0.01 tolerance matches one entry at
    // most.
    for (int i = 0; i < steps; ++i)
        if (std::abs (table[i] - beats) <= 0.01)
            return (double) i / (steps - 1);
    return -1.0;
}

void Fx::setTweak (int index, const Tweak& value)
{
    const auto mapped = mapTweakIndex (index);
    const auto j = mapped > 0 ? mapped : index;
    if (j < getNumStaticTweaks())
    {
        setStaticTweak (j, value);
        // The time tweaks get the same value as the parameter's manual value, so both sides agree
        // on what was set by hand.
        if (timeTweaks != nullptr && juce::isPositiveAndBelow (j, timeTweaks->getParameterCount()))
            timeTweaks->getManualValue (j).copyFrom (value);
    }
    else if (timeTweaks != nullptr)
    {
        timeTweaks->setTweak (j, value);
    }
    notifyChanged();
}

void Fx::allocateScratch (audio::ChannelsBuffer& buffer, const audio::PrepareSettings& settings)
{
    const auto length = juce::jmax (0, settings.maximumBlockSize);
    // A buffer that already fits is kept, so repeated prepares with one block size do not
    // reallocate.
    if (buffer.getNumSamples() == length && buffer.getChannel (0) != nullptr)
        return;
    if (length == 0 || ! buffer.allocate (fx_base::scratchChannels, length))
        buffer.release();
}

void Fx::allocateSharedScratch (const audio::PrepareSettings& settings)
{
    allocateScratch (fx_base::scratch, settings);
}

void Fx::freeSharedScratch()
{
    fx_base::scratch.release();
}

float* Fx::getSharedScratch (int channel) noexcept
{
    auto& current = fx_base::currentScratch();
    return juce::isPositiveAndBelow (channel, current.getNumChannels()) ? current.getChannel (channel) : nullptr;
}

int Fx::getSharedScratchLength() noexcept
{
    // This is the stride, the block length rounded up to a multiple of 8: 441 samples report 448.
    return fx_base::currentScratch().getStride();
}

// Remembers the pointer it replaces, so scopes may nest; each must end on the thread that opened
// it, innermost first.
Fx::ScopedThreadScratch::ScopedThreadScratch (audio::ChannelsBuffer& own) noexcept : previous (fx_base::threadScratch)
{
    fx_base::threadScratch = &own;
}

Fx::ScopedThreadScratch::~ScopedThreadScratch() noexcept
{
    fx_base::threadScratch = previous;
}

} // namespace fx
