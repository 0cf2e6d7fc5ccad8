#include "engine/tempo/MetronomeAudioProcessor.h"

#include "engine/tempo/MetronomeClicks.h"

#include <cmath>

namespace marlowfen_engine
{

namespace metronome_processor
{
constexpr int resampleMargin = 32;
constexpr int resampleChunk = 1024;
constexpr double accentToleranceMs = 0.5;

/** The click at the rate: copied at 44100 Hz, else resampled in chunks with a short margin. */
void renderClick (ombra::AlignedAudioBuffer& slot, const juce::AudioBuffer<float>& source, double rate)
{
    if (rate == MetronomeClicks::sampleRate)
    {
        slot.setSize (2, source.getNumSamples());
        for (int ch = 0; ch < 2; ++ch)
            slot.getBuffer().copyFrom (ch, 0, source, ch, 0, source.getNumSamples());
        return;
    }

    const auto length = (int) std::lround (source.getNumSamples() * rate / MetronomeClicks::sampleRate) + resampleMargin;
    slot.setSize (2, length);
    juce::MemoryAudioSource memory (const_cast<juce::AudioBuffer<float>&> (source), false);
    juce::ResamplingAudioSource resampler (&memory, false, 2);
    resampler.setResamplingRatio (MetronomeClicks::sampleRate / rate);
    resampler.prepareToPlay (resampleChunk, rate);
    for (int done = 0; done < length; done += resampleChunk)
    {
        const juce::AudioSourceChannelInfo chunk (&slot.getBuffer(), done, juce::jmin (resampleChunk, length - done));
        resampler.getNextAudioBlock (chunk);
    }
}
} // namespace metronome_processor

using namespace metronome_processor;

MetronomeAudioProcessor::MetronomeAudioProcessor()
    : ombra::OmbraAudioProcessor ("Metronome", 2, 2)
{
    ++liveInstances;
}

MetronomeAudioProcessor::~MetronomeAudioProcessor()
{
    --liveInstances;
}

void MetronomeAudioProcessor::setBeatClock (BeatClock* newClock)
{
    clock.store (newClock);
}

void MetronomeAudioProcessor::setEnabled (bool on, int index)
{
    clickIndex.store (index, relaxed);
    enabled.store (on, relaxed);
}

void MetronomeAudioProcessor::setAccentIndex (int index)
{
    accentIndex.store (index, relaxed);
}

void MetronomeAudioProcessor::setSound (int index)
{
    const std::lock_guard<std::mutex> lock (loadLock);
    if (index == soundIndex)
        return;
    soundIndex = index;
    const auto rate = sampleRate.load();
    if (rate <= 0.0)
        return;

    // Takes the inactive pair back from the audio thread (a pending swap not yet taken is
    // replaced), fills it and offers it again. While loading, the audio thread cannot switch.
    auto word = handOver.load();
    while (! handOver.compare_exchange_weak (word, handOverWord (pairOf (word), loading)))
    {
    }
    const auto active = pairOf (word);
    loadSound (1 - active, rate);
    handOver.store (handOverWord (active, ready));
}

int MetronomeAudioProcessor::getClickLength (bool accent) const
{
    return clicks[(size_t) (activePair() + (accent ? 2 : 0))].getNumSamples();
}

void MetronomeAudioProcessor::loadSound (int pair, double rate)
{
    const auto sound = juce::isPositiveAndBelow (soundIndex, MetronomeClicks::numSounds) ? soundIndex : 0;
    renderClick (clicks[(size_t) pair], MetronomeClicks::make (sound, false), rate);
    renderClick (clicks[(size_t) pair + 2], MetronomeClicks::make (sound, true), rate);
}

void MetronomeAudioProcessor::prepareToPlay (double rate, int)
{
    const std::lock_guard<std::mutex> lock (loadLock);
    handOver.store (handOverWord (activePair(), idle));
    clickRemaining = -1;
    accentPlaying = false;
    loadSound (activePair(), rate);
    sampleRate.store (rate);
}

void MetronomeAudioProcessor::releaseResources()
{
    sampleRate.store (0.0);
}

void MetronomeAudioProcessor::takePendingSwap()
{
    auto word = handOver.load();
    if (stateOf (word) == ready)
        handOver.compare_exchange_strong (word, handOverWord (1 - pairOf (word), idle));
}

void MetronomeAudioProcessor::addClick (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& click,
                                        int clickOffset, int start, int count)
{
    for (int ch = 0; ch < juce::jmin (2, buffer.getNumChannels()); ++ch)
        buffer.addFrom (ch, start, click, ch, clickOffset, count);
}

void MetronomeAudioProcessor::continueClick (juce::AudioBuffer<float>& buffer)
{
    if (clickRemaining <= 0)
        return;
    const auto& click = clicks[(size_t) (activePair() + (accentPlaying ? 2 : 0))].getBuffer();
    const auto k = juce::jmin (clickRemaining, buffer.getNumSamples());
    addClick (buffer, click, click.getNumSamples() - clickRemaining, 0, k);
    clickRemaining -= k;
    if (clickRemaining < 1)
        accentPlaying = false;
}

void MetronomeAudioProcessor::startClicks (juce::AudioBuffer<float>& buffer, const BeatClock& beatClock, double rate)
{
    const auto n = buffer.getNumSamples();
    const auto blockMs = n * 1000.0 / rate;
    const auto index = clickIndex.load (relaxed);
    const auto accent = accentIndex.load (relaxed);
    const auto period = beatClock.getQuantizeDurationMs (index);
    const auto beatMs = beatClock.getQuantizeDurationMs (3);
    if (! (period > 0.0 && beatMs > 0.0))
        return;   // no tempo: no grid to click on

    // The clock has already advanced over this block; the grid is asked about the block's
    // start through a lead in clock units (not milliseconds, which differ from units away
    // from 120 BPM).
    const auto unitsPerMs = BeatClock::unitsPerBeat / beatMs;
    const auto g = std::fmod (blockMs, period);
    for (double s = 0.0; s < blockMs && clickRemaining < 1; s += period)
    {
        if (! beatClock.isRunning() || ! enabled.load (relaxed))
            return;
        const auto lead = (s - g) * unitsPerMs;
        const auto t = beatClock.getOffsetToNearestPoint (index, lead);
        const auto u = beatClock.getOffsetToNearestPoint (accent, lead);
        // A beat belongs to the block that holds its nearest sample: one in the last half-sample
        // of a block starts the next block, which sees it up to half a sample before its start.
        const auto w = (int) std::floor ((t + s) * rate / 1000.0 + 0.5);
        if (w < 0 || w >= n)
            continue;

        takePendingSwap();
        const bool isAccent = std::abs (t - u) <= accentToleranceMs;
        const auto& click = clicks[(size_t) (activePair() + (isAccent ? 2 : 0))].getBuffer();
        const auto k = juce::jmin (click.getNumSamples(), n - w);
        addClick (buffer, click, 0, w, k);
        clickRemaining = click.getNumSamples() - k;
        accentPlaying = isAccent && clickRemaining > 0;
    }
}

void MetronomeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto rate = sampleRate.load();
    auto* beatClock = clock.load();
    if (rate <= 0.0 || beatClock == nullptr)
        return;
    continueClick (buffer);
    if (beatClock->isValid())
        startClicks (buffer, *beatClock, rate);
}

} // namespace marlowfen_engine
