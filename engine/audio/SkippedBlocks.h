#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace marlowfen_engine
{

/** The blocks the device asked the session for while it could not render them (a batch of its
    columns still ran past its deadline), oldest first: each one's input and length. The session
    renders them unheard, in order, as soon as it can, before the block the device asks for then, so
    that its clock, its pads' positions and their quantised starts stay with the device's sample
    time and a dropout costs only the sound of the blocks it silenced.

    Room for a fixed span of the device's time, sized while no block runs: keeping a block and
    rendering one allocate nothing. Audio thread, or while no block runs. */
class SkippedBlocks
{
public:
    /** The span kept, and at least so many blocks of long ones: a dropout longer than both moves
        the session's time behind the device's. */
    static constexpr double keptSeconds = 0.1;
    static constexpr int fewestBlocks = 8;

    /** Room for keptSeconds or fewestBlocks of blocks of up to maximumBlockSize samples of numChannels; forgets
        every block kept. While no block runs. */
    void prepare (int numChannels, int maximumBlockSize, double sampleRate);
    /** Frees the room. While no block runs. */
    void release();

    /** Keeps a copy of the block (its first channels when it has more than prepared); false when
        it is longer than prepared or no room is left, and the block is then lost to the session. */
    bool keep (const juce::AudioBuffer<float>& block) noexcept;
    bool isEmpty() const noexcept { return count == 0; }
    /** The oldest block kept, as long as the block it keeps; its content may be rendered over. */
    juce::AudioBuffer<float>& oldest() noexcept { return blocks[(size_t) first]; }
    void dropOldest() noexcept;
    /** Drops every block kept: the session gives up paying them back. */
    void dropAll() noexcept { first = count = samplesKept = 0; }
    int getNumBlocksKept() const noexcept { return count; }
    /** The samples of every block kept: how long before the device's present the oldest was due. */
    int getNumSamplesKept() const noexcept { return samplesKept; }

private:
    std::vector<juce::AudioBuffer<float>> blocks;
    int first = 0, count = 0, samplesKept = 0, channels = 0, longest = 0;
};

} // namespace marlowfen_engine
