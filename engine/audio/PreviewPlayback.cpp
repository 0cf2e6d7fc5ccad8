/*
 * Passes play requests for the preview processor to the audio thread through one atomic word and
 * mixes the processor's output into the master. renderAdding takes the word at the top of a block,
 * before it renders; prepareToPlay must have sized the scratch buffer by then, or the block adds
 * nothing.
 */
#include "engine/audio/PreviewPlayback.h"

namespace marlowfen_engine
{

void PreviewPlayback::setPlayState (bool playing, bool freePlay) noexcept
{
    pending.store ((playing ? start : stop) | (freePlay ? freeFlag : 0));
}

void PreviewPlayback::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    scratch.setSize (2, juce::jmax (1, maximumBlockSize));
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

void PreviewPlayback::releaseResources()
{
    processor.releaseResources();
}

void PreviewPlayback::renderAdding (juce::AudioBuffer<float>& master, juce::MidiBuffer& midi, bool clockBypassed) noexcept
{
    // The exchange empties the word, so a request acts once: a free start is stored as 1 | 4 = 5,
    // and the following block reads 0 unless a new call came.
    const int request = pending.exchange (none);
    const bool freePlay = (request & freeFlag) != 0;
    if ((request & start) != 0)
        processor.start (! clockBypassed && ! freePlay);
    else if ((request & stop) != 0)
        processor.stop (! freePlay);

    const int numSamples = juce::jmin (master.getNumSamples(), scratch.getNumSamples());
    const int numChannels = juce::jmin (master.getNumChannels(), scratch.getNumChannels());
    if (numSamples <= 0)
        return;

    // A view of the block's length over the scratch buffer: it refers to the memory, never allocates.
    juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), scratch.getNumChannels(), numSamples);
    processor.processBlock (block, midi);
    for (int channel = 0; channel < numChannels; ++channel)
        master.addFrom (channel, 0, block, channel, 0, numSamples);
}

} // namespace marlowfen_engine
