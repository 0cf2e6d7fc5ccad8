#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace rec
{

/** Which channels of an incoming block go into the recording FIFO, and their data pointers while a
    block is handed over. A selected channel that the block lacks reads as silence (a null pointer). */
class ChannelSelection
{
public:
    static constexpr int maxChannels = 12;

    ChannelSelection();

    /** Message thread, under the sink's lock. Bits above maxChannels are ignored. */
    void setMask (const juce::BigInteger& mask);
    const juce::BigInteger& getMask() const noexcept { return mask; }
    int getNumSelected() const noexcept { return (int) selected.size(); }

    /** Points the list at the block's selected channels. Audio thread; allocates nothing. */
    void setBlock (const juce::AudioBuffer<float>& block);
    /** Forgets the block. */
    void detach();

    /** One pointer per selected channel, ascending, null for a channel the block lacks. */
    const float* const* getChannels() const noexcept { return pointers.data(); }

private:
    juce::BigInteger mask;
    std::vector<int> selected;
    std::vector<const float*> pointers;
};

} // namespace rec
