/*
 * Keeps the selected channel numbers and their data pointers in two lists of equal length, matched
 * by index. With mask bits 1 and 4 and a two-channel block, the pointers are channel 1 and null.
 */
#include "ombra/rec/ChannelSelection.h"

namespace rec
{

ChannelSelection::ChannelSelection()
{
    selected.reserve (maxChannels);
    pointers.reserve (maxChannels);
}

void ChannelSelection::setMask (const juce::BigInteger& newMask)
{
    mask = newMask;
    selected.clear();
    for (int ch = 0; ch < maxChannels; ++ch)
        if (mask[ch])
            selected.push_back (ch);
    pointers.assign (selected.size(), nullptr);
}

void ChannelSelection::setBlock (const juce::AudioBuffer<float>& block)
{
    for (size_t i = 0; i < selected.size(); ++i)
        pointers[i] = selected[i] < block.getNumChannels() ? block.getReadPointer (selected[i]) : nullptr;
}

void ChannelSelection::detach()
{
    std::fill (pointers.begin(), pointers.end(), nullptr);
}

} // namespace rec
